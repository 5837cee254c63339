/*
 * Loads and draws the my-modules page. get_ajax_listdata asks get/getmymodule through HttpAjax.
 * http_done_respone keeps only answers for the path last asked, stores their data with "myFav"
 * completed by DataJsonFormat, and schedules start_up_pagelist, which hands resdata["myFav"] to
 * the favourites tab. The tab reports back through widget_addItems_done; once every name in
 * check_done_list has reported, resdata is emptied and the loading state ends. httping records
 * whether the loading state is up, so the error paths end it only when it was shown.
 */
#include "module/views/pagemodule/myModule.h"

#include "kit/core/JsonParse.h"
#include "module/common/globals/UnexpectedError.h"
#include "module/common/loadings/LoadingView.h"
#include "module/common/loadings/LoadingWidget.h"
#include "module/common/signals/UpDataBus.h"
#include "kit/core/Console.h"
#include "module/tools/ApiAnswer.h"
#include "module/tools/DataJsonFormat.h"
#include "module/tools/HttpAjax.h"
#include "module/tools/Messages.h"
#include "module/views/pagemodule/myFav/myFavMain.h"

#include <QStackedWidget>
#include "module/views/pagemodule/Gui/TabStack.h"

#include <QTimer>

namespace pagemodule {

int Widget::reloadDelayMs = 500;
int Widget::renderDelayMs = 300;

namespace {

using Json = nlohmann::ordered_json;

Json initialResult()
{
    // The key is present but null, so resdata is not empty before the first answer arrives.
    Json r = Json::object();
    r["myFav"] = nullptr;
    return r;
}

}  // namespace

Widget::Widget(QWidget *parent) : QWidget(parent)
{
    setupUi(this);
    show_loading();
    PushButton->hide();
    httpAjax = std::make_unique<HttpAjax>();
    connect(httpAjax.get(), &HttpAjax::ajax_done, this, &Widget::http_done_respone);
    loadingWidget = std::make_unique<LoadingWidget>(widget_loading);
    is_load_page_data = false;
    dataFormat = std::make_unique<DataJsonFormat>();
    loadings::setUpReloadButton(ToolButton_reload, this, &Widget::get_reload_data);
    resdata = initialResult();
    // One name per tab; widget_addItems_done compares the count of reports with this list's size.
    check_done_list = {QStringLiteral("myFav")};
    is_done_list.clear();
    init_piovt_data();
    // A bus event reloads after reloadDelayMs without showing the loading picture; only
    // get_reload_data shows it.
    connect(&upDataBus, &UpDataSignalBus::uplist, this, &Widget::_get_reload_data);
    connect(&upDataBus, &UpDataSignalBus::unModel, this, &Widget::_get_reload_data);
    connect(&upDataBus, &UpDataSignalBus::add_fav, this, &Widget::_get_reload_data);
    setObjectName(QStringLiteral("pageModuleMain"));
}

Widget::~Widget() = default;

void Widget::init_piovt_data()
{
    stackedWidget = pagemodule::makeTabStack(*this);
    myFav = new myFav::Widget(this);
    pagemodule::addTab(*this, stackedWidget, myFav, QStringLiteral("我收藏的"));
    pagemodule::showTab(*this, stackedWidget, myFav);
}

void Widget::show_loading()
{
    loadings::showLoading(widget_content, widget_loading, ToolButton_reload);
    httping = true;
}

void Widget::hide_loading()
{
    loadings::hideLoading(widget_content, widget_loading, ToolButton_reload);
    httping = false;
}

void Widget::load_page_data()
{
    kora::consoleLine(QStringLiteral("pageModule导航页打开了 加载数据 is_load_page_data:")
                      + (is_load_page_data ? QStringLiteral("True") : QStringLiteral("False")));
    // Only the first show asks the server; later loads come from the bus or the reload button.
    if (is_load_page_data)
        return;
    get_ajax_listdata();
}

void Widget::get_reload_data()
{
    kora::consoleLine(QStringLiteral("刷新"));
    show_loading();
    get_ajax_listdata();
}

void Widget::_get_reload_data()
{
    // Each event queues its own call, so two events within the delay start two requests.
    QTimer::singleShot(reloadDelayMs, this, &Widget::get_ajax_listdata);
}

void Widget::get_ajax_listdata()
{
    // Cleared before every request, so the report count in widget_addItems_done starts over.
    is_done_list.clear();
    // Recorded so http_done_respone drops answers for any other path that arrive through the same
    // HttpAjax.
    hostpath = QStringLiteral("get/getmymodule");
    httpAjax->get_Thread_ajax(*hostpath, {});
}

void Widget::http_done_respone(const QString &path, const QString &res)
{
    // Nothing was asked yet, or the answer is for another path: it is ignored.
    if (!hostpath || path != *hostpath)
        return;
    if (res.isEmpty() || res == QStringLiteral("null")) {
        Messages.showMessage(webapi::noAnswerText(), QStringLiteral("提示"));
        // A failed answer draws nothing; the loading state ends anyway, so
        // the reload button comes back instead of sticking hidden.
        if (httping)
            hide_loading();
        webapi::reportNoAnswer();
        return;
    }
    // Unparsable text or a non-object answer becomes an empty object, so the lookups below find
    // nothing instead of throwing.
    Json answer = kora::parseJson(res.toStdString()).value_or(Json::object());
    if (!answer.is_object())
        answer = Json::object();
    // A refusal is shown, but the answer is still processed below.
    if (const std::optional<QString> refusal = webapi::refusalText(answer))
        Messages.showMessage(*refusal);
    const auto data = answer.find("data");
    // An answer without set data leaves resdata as it was; start_up_pagelist then redraws what is
    // left, or just ends the loading state.
    if (data != answer.end() && DataJsonFormat::isSet(*data)) {
        resdata = *data;
        if (resdata.is_object()) {
            // Without a list of favourites the answer holds none.
            Json list = resdata.contains("myFav") && resdata["myFav"].is_array() ? resdata["myFav"] : Json::array();
            resdata["myFav"] = dataFormat->get(list);
        } else {
            // A data that is not an object, such as an array, is treated as holding no favourites.
            resdata = Json::object({{"myFav", Json::array()}});
        }
    }
    // Scheduled for every answer that got this far, whether or not it brought new data.
    QTimer::singleShot(renderDelayMs, this, &Widget::start_up_pagelist);
}

void Widget::start_up_pagelist()
{
    if (resdata.empty()) {
        // Nothing left to draw (an earlier render took it): still end the
        // loading state that the reload button started.
        if (httping)
            hide_loading();
        return;
    }
    // A record the list can't show stops the fill; the loading state ends
    // all the same, so the page never keeps spinning.
    if (!guarded([this] { myFav->addItems(resdata["myFav"]); })) {
        resdata = Json::object();
        hide_loading();
    }
}

void Widget::widget_addItems_done(const QString &name)
{
    is_done_list << name;
    // With check_done_list holding only "myFav", the first report completes it: size 1 equals size
    // 1.
    if (is_done_list.size() == check_done_list.size()) {
        kora::consoleLine(QStringLiteral("mymodule 子页面全部渲染完成"));
        resdata = Json::object();
        hide_loading();
    }
    // Set on every report, so load_page_data does not ask again after the first fill.
    is_load_page_data = true;
}

}  // namespace pagemodule

#include "moc_myModule.cpp"
