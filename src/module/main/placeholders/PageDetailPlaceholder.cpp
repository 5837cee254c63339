/*
 * Module detail page that only records the module name it was asked to load.
 */
#include "module/main/placeholders/PageDetailPlaceholder.h"

namespace pagedetail {

Widget::Widget(QWidget *parent)
    : PlaceholderPage(parent, QStringLiteral("page_detail_main"), QStringLiteral("模块详情"))
{
}

void Widget::start_load_data(const QString &name)
{
    moduleName = name;
}

}  // namespace pagedetail
