/*
 * Builds the modal 需求反馈 dialog without running it; the caller runs it with exec().
 */
#include "module/main/placeholders/FeedbackWidgetPlaceholder.h"

FeedbackWidget::FeedbackWidget(QWidget *parent)
    : PlaceholderDialog(parent, QStringLiteral("FeedbackWidget"), QStringLiteral("需求反馈"))
{
}
