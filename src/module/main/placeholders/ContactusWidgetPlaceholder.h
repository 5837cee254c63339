#pragma once
// Placeholder of the 联系我们 dialog: constructed, then run with exec().
#include "module/main/placeholders/PlaceholderDialog.h"

class ContactusWidget : public PlaceholderDialog
{
    Q_OBJECT
public:
    explicit ContactusWidget(QWidget *parent);
};
