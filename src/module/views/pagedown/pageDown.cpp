/*
 * Drives the downloads page. The constructor builds the two tabs and starts in the loading state.
 * get_ajax_listdata asks the server for the installed modules' records, and http_done_respone
 * stores the answer in resdata. After the render delay, start_up_pagelist hands the records to the
 * installed list, which calls back widget_addItems_done to clear resdata, hide the loading view
 * and mark the page loaded so load_page_data won't fetch again. Finished downloads write their
 * version into RegInstalled, and bus signals schedule a reload or remove an uninstalled module's
 * card.
 */
#include "module/views/pagedown/pageDown.h"

#include "kit/core/JsonParse.h"
#include "kit/core/TextCodec.h"
#include "kit/fluent/FluentIcon.h"
#include "module/common/globals/UnexpectedError.h"
#include "module/common/globals/downProgress.h"
#include "module/common/globals/koraglobals.h"
#include "module/common/loadings/LoadingView.h"
#include "module/common/loadings/LoadingWidget.h"
#include "module/common/signals/UpDataBus.h"
#include "module/common/utils/RegSetting.h"
#include "module/tools/ApiAnswer.h"
#include "module/tools/DataJsonFormat.h"
#include "module/tools/HttpAjax.h"
#include "module/tools/Messages.h"
#include "module/views/pagedown/myDown/myDown.h"
#include "module/views/pagedown/myDownIng/Widget.h"

#include "module/views/pagemodule/Gui/TabStack.h"

#include <QTimer>

namespace pagedown {

PageTiming &PageTiming::current()
{
    // A function-local static gives one shared instance, created on first use, so a test that
    // shortens its delays affects every timer scheduled afterwards.
    static PageTiming timing;
    return timing;
}

Widget::Widget(QWidget *parent) : QWidget(parent)
{
    setupUi(this);
    show_loading();
    httpAjax = std::make_unique<HttpAjax>();
    connect(httpAjax.get(), &HttpAjax::ajax_done, this, &Widget::http_done_respone);
    loadingWidget = std::make_unique<LoadingWidget>(widget_loading);
    dataFormat = std::make_unique<DataJsonFormat>();
    loadings::setUpReloadButton(ToolButton_reload, this, &Widget::get_reload_data);
    resdata["myDown"] = nullptr;
    init_piovt_data();
    // The queue list connected to down_done first, so it moves on before the version is recorded.
    connect(&DownProgress, &DownListProgress::down_done, this,
            [this](const DownRecordPtr &entry) { down_done_updata(entry ? entry->btninfo : nlohmann::ordered_json()); });
    connect(&upDataBus, &UpDataSignalBus::uplist, this, &Widget::_get_reload_data);
    connect(&upDataBus, &UpDataSignalBus::unModel, this, &Widget::unwidget_list);
    PushButton->setIcon(fluent::FluentIcon(fluent::FluentIcon::DOWNLOAD));
    PushButton->setIconSize(QSize(14, 14));
    PushButton->setText(QStringLiteral("下载失败"));
    connect(PushButton, &QPushButton::clicked, this, &Widget::down_error_tips);
    setObjectName(QStringLiteral("pageDownMain"));
}

Widget::~Widget() = default;

void Widget::init_piovt_data()
{
    stackedWidget = pagemodule::makeTabStack(*this);
    myDown = new myDown::Widget(this);
    myDownIng = new myDownIng::Widget(this);
    pagemodule::addTab(*this, stackedWidget, myDown, QStringLiteral("我下载的"));
    pagemodule::addTab(*this, stackedWidget, myDownIng, QStringLiteral("正在下载"));
    pagemodule::showTab(*this, stackedWidget, myDown);
}

void Widget::show_loading()
{
    loadings::showLoading(widget_content, widget_loading, ToolButton_reload);
}

void Widget::hide_loading()
{
    loadings::hideLoading(widget_content, widget_loading, ToolButton_reload);
}

std::optional<QString> Widget::get_names()
{
    const QVariantMap installed = RegInstalled.get_all_settings();
    if (installed.isEmpty())
        return std::nullopt;
    // The keys of a QVariantMap come sorted, so installed names b and a join as "a_b" before being
    // form-quoted twice.
    const QString joined = installed.keys().join(QLatin1Char('_'));
    return kora::formQuote(kora::formQuote(joined));
}

void Widget::get_ajax_listdata()
{
    names = get_names();
    // With nothing installed no request is sent; an empty list is rendered after the delay, so the
    // loading view still ends through widget_addItems_done.
    if (!names) {
        resdata["myDown"] = nlohmann::ordered_json::array();
        QTimer::singleShot(PageTiming::current().render, this, &Widget::start_up_pagelist);
        return;
    }
    hostpath = QStringLiteral("get/getmydowns");
    AjaxParams params;
    params.set(QStringLiteral("names"), *names);
    httpAjax->get_Thread_ajax(hostpath, params);
}

void Widget::http_done_respone(const QString &path, const QString &res)
{
    // The HttpAjax may answer other paths; only the answer to the request last sent from here is
    // handled.
    if (path != hostpath)
        return;
    // Returns before any render is scheduled, so the page remains in its loading state.
    if (res == QLatin1String("null")) {
        webapi::reportNoAnswer();
        return;
    }
    const std::optional<nlohmann::ordered_json> answer = kora::parseJson(res.toStdString());
    // An answer that fails to parse, or isn't an object, is treated as an empty envelope, so the
    // refusal check and the data lookup find nothing.
    const nlohmann::ordered_json envelope =
        answer && answer->is_object() ? *answer : nlohmann::ordered_json::object();
    if (const std::optional<QString> refusal = webapi::refusalText(envelope))
        Messages.showMessage(*refusal);
    // Reset first so that a previous list is never rendered again when data is absent or empty.
    resdata["myDown"] = nlohmann::ordered_json::array();
    const auto data = envelope.find("data");
    if (data != envelope.end() && data->is_object() && !data->empty()) {
        // The whole data object replaces resdata, then "myDown" is overwritten with the formatted
        // list; a missing or non-array "myDown" formats an empty list.
        resdata = *data;
        nlohmann::ordered_json list = data->contains("myDown") && (*data)["myDown"].is_array()
                                          ? (*data)["myDown"]
                                          : nlohmann::ordered_json::array();
        resdata["myDown"] = dataFormat->get(list);
    }
    QTimer::singleShot(PageTiming::current().render, this, &Widget::start_up_pagelist);
}

void Widget::start_up_pagelist()
{
    // Empty once widget_addItems_done has cleared it, so a timer that fires afterwards renders
    // nothing twice.
    if (resdata.empty())
        return;
    const auto list = resdata.find("myDown");
    myDown->addItems(list != resdata.end() && list->is_array() ? *list : nlohmann::ordered_json::array());
}

void Widget::widget_addItems_done(const QString &name)
{
    if (name != QLatin1String("myDown"))
        return;
    resdata = nlohmann::ordered_json::object();
    hide_loading();
    is_load_page_data = true;
}

void Widget::load_page_data()
{
    // Only the first visit fetches; later reloads go through get_reload_data or the bus.
    if (!is_load_page_data)
        get_ajax_listdata();
}

void Widget::get_reload_data()
{
    show_loading();
    get_ajax_listdata();
}

void Widget::_get_reload_data()
{
    // Schedules the fetch reloadAfterInstall later (500 ms unless a test changed it) without
    // showing the loading view.
    QTimer::singleShot(PageTiming::current().reloadAfterInstall, this, &Widget::get_ajax_listdata);
}

void Widget::down_done_updata(const nlohmann::ordered_json &btninfo)
{
    const auto name = btninfo.find("name");
    const auto vercode = btninfo.find("vercode");
    // Needs a text name and some vercode; otherwise nothing is recorded.
    if (name == btninfo.end() || !name->is_string() || vercode == btninfo.end())
        return;
    // An integer vercode such as 12 is stored as qint64, a text one such as "1.2" as text, and
    // anything else (1.5, true) as its JSON dump, e.g. "1.5".
    const QVariant value = vercode->is_number_integer() ? QVariant(vercode->get<qint64>())
                           : vercode->is_string()       ? QVariant(QString::fromStdString(vercode->get<std::string>()))
                                                        : QVariant(QString::fromStdString(vercode->dump()));
    RegInstalled.setValue(QString::fromStdString(name->get<std::string>()), value);
}

void Widget::unwidget_list(const QString &name)
{
    myDown->del_favwidget(name);
    Messages.showToast(QStringLiteral("模块卸载成功"));
}

void Widget::down_error_tips()
{
    const nlohmann::ordered_json &data = KoraGlobals.app_data;
    const auto appInfo = data.find("appInfo");
    // Without appInfo, or without a text downerrtips, the button shows nothing.
    if (appInfo == data.end() || !appInfo->is_object())
        return;
    const auto tips = appInfo->find("downerrtips");
    if (tips != appInfo->end() && tips->is_string())
        Messages.showMessage(QString::fromStdString(tips->get<std::string>()));
}

void Widget::JumpDownIng(const QString &name)
{
    pagemodule::showTab(*this, stackedWidget, myDownIng);
    myDownIng->load_downIng_data(name);
}

void Widget::JumpWaitDownIng(const QString &name)
{
    pagemodule::showTab(*this, stackedWidget, myDownIng);
    myDownIng->add_waitdown_list(name);
}

bool Widget::stopDownloadsForQuit(std::chrono::milliseconds limit)
{
    // Delegates to the queue tab, which owns the running download or install; its result is passed
    // straight back.
    return myDownIng->stopForQuit(limit);
}

}  // namespace pagedown

#include "moc_pageDown.cpp"
