#pragma once
// Placeholder of the About flyout, anchored at the navigation bar; shows at once.
#include "module/main/placeholders/PlaceholderFlyout.h"

class AboutWidget : public PlaceholderFlyout
{
    Q_OBJECT
public:
    explicit AboutWidget(QWidget *anchor);
};
