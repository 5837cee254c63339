#pragma once
// The navigation window's title bar: 48 px high and transparent, the window
// icon and title at the left, the web-site and theme buttons where the plain
// title bar puts them and the three window buttons in a row at the top edge.
#include "kit/titlebar/TitleBar.h"

namespace fluent {

class MSFluentTitleBar : public TitleBar
{
    Q_OBJECT
public:
    explicit MSFluentTitleBar(QWidget *parent);

    void setTitle(const QString &title);
    void setIcon(const QIcon &icon);

    QLabel *iconLabel;
    QLabel *titleLabel;
    QHBoxLayout *buttonLayout;
    QVBoxLayout *vBoxLayout;
};

}  // namespace fluent
