/*
 * Modal dialog under the given title that keeps the address and the title.
 */
#include "module/main/placeholders/PageWebWidgetPlaceholder.h"

pageWebWidget::pageWebWidget(QWidget *parent, const QString &url, const QString &title)
    : PlaceholderDialog(parent, QStringLiteral("pageWebWidget"), title), url(url), title(title)
{
}
