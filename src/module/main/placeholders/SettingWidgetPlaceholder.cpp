/*
 * Runs the modal 设置 dialog inside its constructor, returning after it closes.
 */
#include "module/main/placeholders/SettingWidgetPlaceholder.h"

SettingWidget::SettingWidget()
    : PlaceholderDialog(nullptr, QStringLiteral("SettingWidget"), QStringLiteral("设置"))
{
    exec();
}
