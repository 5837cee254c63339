/*
 * Builds a popup titled 关于 beside the anchor and shows it at once.
 */
#include "module/main/placeholders/AboutWidgetPlaceholder.h"

AboutWidget::AboutWidget(QWidget *anchor)
    : PlaceholderFlyout(anchor, nullptr, QStringLiteral("AboutWidget"), QStringLiteral("关于"))
{
}
