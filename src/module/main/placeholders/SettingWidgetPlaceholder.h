#pragma once
// Placeholder of the 设置 dialog: constructed, then run with exec().
#include "module/main/placeholders/PlaceholderDialog.h"

class SettingWidget : public PlaceholderDialog
{
    Q_OBJECT
public:
    explicit SettingWidget();
};
