#pragma once
// Placeholder of the 软件更新 dialog: constructed, then run with exec().
#include "module/main/placeholders/PlaceholderDialog.h"

class UpdateAppWidget : public PlaceholderDialog
{
    Q_OBJECT
public:
    explicit UpdateAppWidget();
};
