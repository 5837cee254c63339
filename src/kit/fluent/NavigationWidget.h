#pragma once
// Items of a navigation bar. A NavigationWidget tracks hover, press and
// selection and reports a click; NavigationPushButton adds an icon and a
// caption. Subclasses may read and write the state flags directly and repaint.
#include "kit/fluent/FluentIcon.h"

#include <QWidget>

namespace fluent {

// Where a navigation bar puts an item.
enum class NavigationItemPosition { TOP, SCROLL, BOTTOM };

class NavigationWidget : public QWidget
{
    Q_OBJECT
public:
    explicit NavigationWidget(bool isSelectable, QWidget *parent = nullptr);

    // Selects or deselects; an item that is not selectable stays deselected.
    virtual void setSelected(bool selected);

    bool isSelectable = false;
    bool isSelected = false;
    bool isPressed = false;  // a mouse button went down on the item and is still held
    bool isEnter = false;    // the pointer is over the item

signals:
    void clicked(bool triggeredByUser);

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
};

class NavigationPushButton : public NavigationWidget
{
    Q_OBJECT
public:
    NavigationPushButton(const IconValue &icon, const QString &text, bool isSelectable,
                         QWidget *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    QIcon icon() const { return toQIcon(_icon); }
    IconValue iconValue() const { return _icon; }
    void setIcon(const IconValue &icon);

protected:
    void paintEvent(QPaintEvent *event) override;

    IconValue _icon;

private:
    QString m_text;
};

}  // namespace fluent
