#pragma once
// Placeholder of the user flyout, anchored at the navigation bar; shows at once.
#include "module/main/placeholders/PlaceholderFlyout.h"

class MyUserWidget : public PlaceholderFlyout
{
    Q_OBJECT
public:
    MyUserWidget(QWidget *anchor, QWidget *parent);
};
