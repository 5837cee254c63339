#pragma once
// The frameless navigation window: title bar across the top, navigation bar
// at the left edge below it and the page stack beside the bar. Pages are
// added with addSubInterface; the bar's selection follows the current page.
#include "kit/fluent/FluentIcon.h"
#include "kit/fluent/NavigationWidget.h"
#include "kit/fluent/window/MSFluentTitleBar.h"
#include "kit/fluent/window/StackedWidget.h"
#include "kit/navigation/NavigationBar.h"

#include <QColor>
#include <QWidget>

namespace fluent {

class WindowEdgeResizer;

class MSFluentWindow : public QWidget
{
    Q_OBJECT
public:
    explicit MSFluentWindow(QWidget *parent = nullptr);

    // Adds the page to the stack and a row keyed by the page's object name.
    // The first page becomes current with its row selected. Throws
    // std::invalid_argument for a page without an object name or whose name
    // another row already uses.
    NavigationBarPushButton *addSubInterface(QWidget *page, const IconValue &icon, const QString &text,
                                             const IconValue &selectedIcon = {},
                                             NavigationItemPosition position = NavigationItemPosition::TOP);
    void switchTo(QWidget *page);

    // The backdrop material; this platform draws the plain background.
    void setMicaEffectEnabled(bool enabled);
    bool isMicaEffectEnabled() const { return m_micaEnabled; }

    // The background colour of the current theme.
    QColor backgroundColor() const;

    MSFluentTitleBar *titleBar;
    NavigationBar *navigationInterface;
    StackedWidget *stackedWidget;
    QColor _lightBackgroundColor{243, 243, 243};
    QColor _darkBackgroundColor{32, 32, 32};

    static constexpr int kTitleBarHeight = 48;

protected:
    void paintEvent(QPaintEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void onCurrentInterfaceChanged(int index);

    WindowEdgeResizer *m_resizer;
    bool m_micaEnabled = false;
};

}  // namespace fluent
