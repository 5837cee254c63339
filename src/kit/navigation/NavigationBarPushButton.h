#pragma once
// One row of the navigation bar: icon, caption, selection background with a
// theme-coloured bar at the left, and an optional red dot or numbered badge
// after the caption.
#include "kit/fluent/NavigationWidget.h"
#include "kit/navigation/IconSlideAnimation.h"

class NavigationBarPushButton : public fluent::NavigationPushButton
{
    Q_OBJECT
public:
    NavigationBarPushButton(const fluent::IconValue &icon, const QString &text, bool isSelectable,
                            const fluent::IconValue &selectedIcon = {}, QWidget *parent = nullptr);

    QIcon selectedIcon() const;
    void setSelectedIcon(const fluent::IconValue &icon);
    void setSelectedTextVisible(bool isVisible);
    void setShowRedDot(bool show);
    void setShowRedCount(int count);
    void setSelected(bool isSelected) override;

    bool showRedDot() const { return _showRedDot; }
    int showRedCount() const { return _showRedCount; }
    bool isSelectedTextVisible() const { return _isSelectedTextVisible; }

    IconSlideAnimation *iconAni;

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    fluent::IconValue _selectedIcon;
    bool _isSelectedTextVisible = true;
    bool _showRedDot = false;
    int _showRedCount = 0;
};
