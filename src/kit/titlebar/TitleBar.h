#pragma once
// The strip across the top of a frameless window: drag to move, double click
// to maximise or restore, and the five title-bar buttons. Code that uses a
// title bar reaches the button classes through this header.
#include "kit/titlebar/KoraThemeButton.h"
#include "kit/titlebar/KoraUrlButton.h"
#include "kit/titlebar/SvgTitleBarButton.h"
#include "kit/titlebar/TitleBarButton.h"
#include "kit/titlebar/WindowButtons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QWidget>

class TitleBarBase : public QWidget
{
    Q_OBJECT
public:
    // The bar binds to its window (the top-level widget above parent) here,
    // once; so it is built with its window as parent.
    explicit TitleBarBase(QWidget *parent);

    void setDoubleClickEnabled(bool isEnabled);
    bool isDoubleClickEnabled() const { return _isDoubleClickEnabled; }

    // Whether a mouse move at pos may move the window.
    bool canDrag(const QPoint &pos) const;
    bool _isDragRegion(const QPoint &pos) const;
    bool _hasButtonPressed() const;

    KoraUrlButton *KoraUrlBtn;
    KoraThemeButton *KoraThemeBtn;
    MinimizeButton *minBtn;
    CloseButton *closeBtn;
    MaximizeButton *maxBtn;

    bool eventFilter(QObject *obj, QEvent *e) override;

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;

    // The window kit's move and release operations; tests watch them here.
    virtual void startWindowMove(QWidget *window, const QPoint &globalPos);
    virtual void sendMouseRelease(WId windowId);

private slots:
    void __toggleMaxState();

private:
    bool _isDoubleClickEnabled = true;
};

class TitleBar : public TitleBarBase
{
    Q_OBJECT
public:
    explicit TitleBar(QWidget *parent);

    QHBoxLayout *hBoxLayout;
};

// A title bar that also shows its window's icon and title, following their
// changes from construction on.
class StandardTitleBar : public TitleBar
{
    Q_OBJECT
public:
    explicit StandardTitleBar(QWidget *parent);

    void setTitle(const QString &title);
    void setIcon(const QIcon &icon);

    QLabel *iconLabel;
    QLabel *titleLabel;
};
