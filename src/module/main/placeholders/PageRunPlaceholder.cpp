/*
 * Running-modules page whose load step does nothing; it shows only its title.
 */
#include "module/main/placeholders/PageRunPlaceholder.h"

namespace pagerun {

Widget::Widget(QWidget *parent)
    : PlaceholderPage(parent, QStringLiteral("pageRunMain"), QStringLiteral("运行中"))
{
}

void Widget::load_page_data() {}

}  // namespace pagerun
