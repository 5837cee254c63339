#pragma once
#include "kit/fluent/FluentIcon.h"

#include <QWidget>

namespace fluent {

// Paints one icon over its whole area; nothing until an icon is set.
class IconWidget : public QWidget
{
    Q_OBJECT
public:
    explicit IconWidget(QWidget *parent = nullptr);
    explicit IconWidget(const IconValue &icon, QWidget *parent = nullptr);

    void setIcon(const IconValue &icon);
    const IconValue &icon() const { return m_icon; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    IconValue m_icon;
};

}  // namespace fluent
