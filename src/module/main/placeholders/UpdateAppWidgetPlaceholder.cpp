/*
 * Runs the modal 软件更新 dialog inside its constructor, returning after it closes.
 */
#include "module/main/placeholders/UpdateAppWidgetPlaceholder.h"

UpdateAppWidget::UpdateAppWidget()
    : PlaceholderDialog(nullptr, QStringLiteral("UpdateAppWidget"), QStringLiteral("软件更新"))
{
    exec();
}
