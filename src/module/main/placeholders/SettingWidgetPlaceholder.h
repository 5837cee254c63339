#pragma once
// Placeholder of the 设置 dialog: constructing it runs it (modal, over the main window).
#include "module/main/placeholders/PlaceholderDialog.h"

class SettingWidget : public PlaceholderDialog
{
    Q_OBJECT
public:
    explicit SettingWidget();
};
