#pragma once
// Placeholder of the 联系我们 dialog: constructing it runs it (modal, over the main window).
#include "module/main/placeholders/PlaceholderDialog.h"

class ContactusWidget : public PlaceholderDialog
{
    Q_OBJECT
public:
    explicit ContactusWidget(QWidget *parent = nullptr);
};
