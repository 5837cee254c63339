/*
 * Home page that keeps a column count for the current window width and updates it on every width
 * signal.
 */
#include "module/main/placeholders/PageListPlaceholder.h"

#include "module/common/signals/SignalBus.h"

namespace pagelist {

Widget::Widget(QWidget *parent) : PlaceholderPage(parent, QStringLiteral("pageList"), QStringLiteral("首页"))
{
    connect(&signalBus, &MainSignalBus::widthSignal, this, &Widget::on_column_count);
}

void Widget::init_pivot_info() {}

void Widget::start_update_view() {}

void Widget::on_column_count(int width)
{
    // The bounds are exclusive: a width of 1920 gives 4, 1860 gives 3 and 1400 gives 2.
    column_count = width > 2330 ? 5 : width > 1860 ? 4 : width > 1400 ? 3 : 2;
}

}  // namespace pagelist
