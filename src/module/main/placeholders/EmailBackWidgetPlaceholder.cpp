/*
 * Builds the modal 订阅通知 dialog and keeps the id of the module it concerns.
 */
#include "module/main/placeholders/EmailBackWidgetPlaceholder.h"

EmailBackWidget::EmailBackWidget(QWidget *parent, const QString &moduleId)
    : PlaceholderDialog(parent, QStringLiteral("EmailBackWidget"), QStringLiteral("订阅通知")), moduleId(moduleId)
{
}
