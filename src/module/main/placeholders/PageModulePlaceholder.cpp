/*
 * My-modules page that requests get/getmymodule once in the background and marks itself loaded
 * unless the answer is the text null.
 */
#include "module/main/placeholders/PageModulePlaceholder.h"

#include "module/tools/HttpAjax.h"

namespace pagemodule {

Widget::Widget(QWidget *parent)
    : PlaceholderPage(parent, QStringLiteral("pageModuleMain"), QStringLiteral("我的模块"))
{
}

Widget::~Widget() = default;

void Widget::load_page_data()
{
    // Calls do nothing while a request is in flight or after a load; after a null answer the flag
    // stays false, so a later call asks again.
    if (is_load_page_data || httpajax_)
        return;
    httpajax_ = std::make_unique<HttpAjax>();
    connect(httpajax_.get(), &HttpAjax::ajax_done, this, [this](const QString &, const QString &answer) {
        is_load_page_data = answer != QLatin1String("null");
        httpajax_.reset();
    });
    httpajax_->get_Thread_ajax(QStringLiteral("get/getmymodule"));
}

}  // namespace pagemodule
