/*
 * Builds a popup titled 我的账号 beside its anchor, parented to parent when one is given.
 */
#include "module/main/placeholders/MyUserWidgetPlaceholder.h"

MyUserWidget::MyUserWidget(QWidget *anchor, QWidget *parent)
    : PlaceholderFlyout(anchor, parent, QStringLiteral("MyUserWidget"), QStringLiteral("我的账号"))
{
}
