#pragma once
// Placeholder of the 需求反馈 dialog: constructed, then run with exec().
#include "module/main/placeholders/PlaceholderDialog.h"

class FeedbackWidget : public PlaceholderDialog
{
    Q_OBJECT
public:
    explicit FeedbackWidget(QWidget *parent);
};
