/*
 * Runs the modal 联系我们 dialog inside its constructor, returning only after it closes.
 */
#include "module/main/placeholders/ContactusWidgetPlaceholder.h"

ContactusWidget::ContactusWidget(QWidget *parent)
    : PlaceholderDialog(parent, QStringLiteral("ContactusWidget"), QStringLiteral("联系我们"))
{
    exec();
}
