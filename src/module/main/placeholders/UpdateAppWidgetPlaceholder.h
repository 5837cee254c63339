#pragma once
// Placeholder of the 软件更新 dialog: constructing it runs it (modal, over the main window).
#include "module/main/placeholders/PlaceholderDialog.h"

class UpdateAppWidget : public PlaceholderDialog
{
    Q_OBJECT
public:
    explicit UpdateAppWidget();
};
