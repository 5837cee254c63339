/*
 * Drives the catalogue list page. The constructor fills the header and sort tabs from the global
 * start-up data and sends the first list request. The HttpAjax answer for hostpath is parsed, its
 * picture list goes to the download thread, and renderDelayMs later the records become cards in a
 * grid. Every reload goes through a delayed request; while httping is set, a tab click puts the
 * tab back and does nothing. Cards are named kCardPrefix plus their position and are reused across
 * fills, leftover ones are hidden, and width signals re-place them when the column count changes.
 */
#include "module/views/pagelist/pageList.h"

#include "module/common/globals/UnexpectedError.h"
#include "module/common/globals/koraglobals.h"
#include "module/common/loadings/LoadingView.h"
#include "module/common/loadings/LoadingWidget.h"
#include "module/common/signals/SignalBus.h"
#include "module/common/signals/UpDataBus.h"
#include "module/common/widgets/listitem/listItem.h"
#include "kit/core/Console.h"
#include "module/tools/RecordFields.h"
#include "kit/core/JsonParse.h"
#include "module/tools/ApiAnswer.h"
#include "module/tools/DataJsonFormat.h"
#include "module/tools/DownloadImagesThread.h"
#include "module/tools/HttpAjax.h"
#include "module/tools/Messages.h"

#include <QSpacerItem>
#include <QTimer>

#include <stdexcept>

namespace pagelist {

namespace {

using Json = nlohmann::ordered_json;

// cardAt builds card names from this prefix and the hide pass in start_update_view strips it off
// again, so both depend on its exact length and text.
const char *const kCardPrefix = "pagelist_widget_";

using records::textAt;

// Only an object whose "list" is a non-empty array counts; the {"list": null} fallback from
// handleAnswer gives false, so nothing is rendered for it.
bool hasRecords(const Json &data)
{
    if (!data.is_object())
        return false;
    const auto list = data.find("list");
    return list != data.end() && list->is_array() && !list->empty();
}

// Each completed record becomes one record shared with its card.
ModuleRecordList shareRecords(const Json &records)
{
    ModuleRecordList list;
    for (const Json &record : records)
        list.push_back(makeModuleRecord(record));
    return list;
}

}  // namespace

// Static, so a changed value holds for every page made afterwards.
int Widget::requestDelayMs = 500;
int Widget::renderDelayMs = 500;

Widget::Widget(QWidget *parent) : QWidget(parent)
{
    setupUi(this);
    show_loading();
    httpAjax = new HttpAjax(this);
    connect(httpAjax, &HttpAjax::ajax_done, this, &Widget::http_done_respone);
    httping = false;
    dataFormat = std::make_unique<DataJsonFormat>();
    loadings::setUpReloadButton(ToolButton_reload, this, &Widget::get_reload_data);
    connect(&signalBus, &MainSignalBus::widthSignal, this, &Widget::update_column_count);
    loadingWidget = std::make_unique<LoadingWidget>(widget_loading);
    init_pivot_info();
    // init_pivot_info has to run first, because the request's sort parameter is the sortName it
    // picks.
    get_ajax_listdata();
    _DownloadThread = std::make_unique<DownloadImagesThread>();
    // These bus signals skip the httping check and show_loading and go straight to the delayed
    // request.
    connect(&upDataBus, &UpDataSignalBus::uplist, this, &Widget::_ds__reload_data_ajax);
    connect(&upDataBus, &UpDataSignalBus::unModel, this, &Widget::_ds__reload_data_ajax);
    setObjectName("pageList");
}

// The picture thread is stopped and waited for by its own destructor.
Widget::~Widget() = default;

// Strict thresholds: a width of 1860 gives 3 columns, 1861 gives 4, and 1400 or less gives 2.
int Widget::columnsForWidth(int width)
{
    if (width > 2330)
        return 5;
    if (width > 1860)
        return 4;
    if (width > 1400)
        return 3;
    return 2;
}

void Widget::show_loading()
{
    loadings::showLoading(SmoothScrollArea, widget_loading, ToolButton_reload);
    // httping stays true until hide_loading or showReload clears it, and _reload_data_ajax refuses
    // to start while it is set.
    httping = true;
}

void Widget::hide_loading()
{
    loadings::hideLoading(SmoothScrollArea, widget_loading, ToolButton_reload);
    httping = false;
    frame_3->show();
}

// Leaves the loading view as it is but offers the reload button and clears httping, so the next
// click can start a request.
void Widget::showReload()
{
    ToolButton_reload->show();
    httping = false;
}

void Widget::init_pivot_info()
{
    // Start-up data without pageListInfo (or without one of its keys) gives
    // empty texts, no tabs and a request without sort.
    const Json &appData = KoraGlobals.app_data;
    static const Json none = Json::object();
    const auto info = appData.is_object() ? appData.find("pageListInfo") : appData.end();
    const Json &pageListInfo = info != appData.end() && info->is_object() ? *info : none;
    TitleLabel->setText(textAt(pageListInfo, "headtitle"));
    CaptionLabel->setText(textAt(pageListInfo, "headdesc"));
    const auto sortlist = pageListInfo.find("sortlist");
    if (sortlist != pageListInfo.end() && sortlist->is_array()) {
        for (const Json &entry : *sortlist) {
            const QString key = textAt(entry, "name");
            // The first entry's name becomes the sort only if none was set yet, so the first tab
            // is the default.
            if (!sortName)
                sortName = key;
            // A tab click calls click_sort_switch, which reads whichever tab is current after the
            // click.
            Pivot->addItem(key, textAt(entry, "title"), [this] { click_sort_switch(); });
        }
    }
    if (sortName)
        Pivot->setCurrentItem(*sortName);
    Pivot->setItemFontSize(14);
}

void Widget::get_ajax_listdata()
{
    // Answers on other paths are dropped by http_done_respone because of this value.
    hostpath = QStringLiteral("get/getlist");
    AjaxParams params;
    // Without a sort the parameter carries a monostate value instead of a name.
    params.set(QStringLiteral("sort"), sortName ? AjaxValue(*sortName) : AjaxValue(std::monostate{}));
    httpAjax->get_Thread_ajax(hostpath, params);
}

void Widget::click_sort_switch()
{
    const QString key = Pivot->currentRouteKey();
    kora::consoleLine(QStringLiteral("切换排序：") + key);
    // Clicking the tab that is already the sort sends nothing.
    if (sortName && key == *sortName)
        return;
    _reload_data_ajax(key);
}

void Widget::get_reload_data()
{
    // With no sort set this passes an empty key, which leaves sortName unset.
    _reload_data_ajax(sortName.value_or(QString()));
}

void Widget::_reload_data_ajax(const QString &key)
{
    if (httping) {
        kora::consoleLine(QStringLiteral("正在加载，忽略点击：") + key);
        // The click is refused, so the tab bar goes back to the sort that is actually loading.
        Pivot->setCurrentItem(sortName.value_or(QString()));
        return;
    }
    // Trace: sortName unset and key "" leaves it unset, so no sort is sent; once a sort is set,
    // even an empty key replaces it.
    if (!key.isEmpty() || sortName)
        sortName = key;
    show_loading();
    _ds__reload_data_ajax();
}

void Widget::_ds__reload_data_ajax()
{
    // The timer has this widget as its context, so the request is not sent if the widget is
    // destroyed first.
    QTimer::singleShot(requestDelayMs, this, &Widget::get_ajax_listdata);
}

void Widget::http_done_respone(const QString &path, const QString &answer)
{
    if (path != hostpath)
        return;
    if (answer.isEmpty() || answer == QLatin1String("null")) {
        Messages.showMessage(webapi::noAnswerText(), QStringLiteral("提示"));
        showReload();
        return;
    }
    try {
        handleAnswer(answer);
    } catch (const std::exception &error) {
        // A malformed answer ends its handling here.
        showReload();
        reportUnexpectedError(error);
    }
}

void Widget::handleAnswer(const QString &answer)
{
    // A failed parse throws here and http_done_respone catches it, showing the reload button.
    const std::optional<Json> parsed = kora::parseJson(answer.toStdString());
    if (!parsed)
        throw std::runtime_error("the list answer is no JSON text or nests too deeply");
    const Json &envelope = *parsed;
    // Handling goes on after a refusal, so data in the same envelope is still stored and rendered.
    if (const std::optional<QString> refusal = webapi::refusalText(envelope)) {
        Messages.showMessage(*refusal);
        showReload();
    }
    const auto data = envelope.find("data");
    if (data != envelope.end() && data->is_object() && !data->empty()) {
        // resdata holds the data object until start_up_pagelist consumes it.
        resdata = *data;
        const auto images = data->find("downimages");
        // A missing or non-array "downimages" gives the thread an empty list.
        _DownloadThread->set_down_imhlist(images != data->end() && images->is_array() ? *images : Json::array());
        _DownloadThread->start();
        if (!hasRecords(*data))
            showReload();
    } else {
        showReload();
        // This fallback has no records, so the render step leaves the earlier cards in place.
        resdata = Json{{"list", nullptr}};
    }
    // The render is scheduled in both branches; hasRecords decides later whether it does anything.
    QTimer::singleShot(renderDelayMs, this, &Widget::start_up_pagelist);
}

void Widget::start_up_pagelist()
{
    if (!hasRecords(resdata))
        return;
    guarded([this] {
        // resdata is emptied once the list is taken, so a repeated render without a new answer
        // finds no records.
        Json list = resdata["list"];
        pagelist = shareRecords(dataFormat->get(list));
        resdata = Json::object();
        start_update_view();
    });
}

listItem *Widget::cardAt(int index) const
{
    // Null when no card has been made yet for that position.
    return frame_pagelist->findChild<listItem *>(QString::fromLatin1(kCardPrefix) + QString::number(index));
}

void Widget::placeCard(QWidget *card, int index)
{
    // The card is removed before it is added again, so the layout never holds two items for one
    // card.
    gridLayout_7->removeWidget(card);
    gridLayout_7->addWidget(card, index / column_count, index % column_count);
}

void Widget::start_update_view()
{
    const int count = static_cast<int>(pagelist.size());
    // The snapshot is taken before new cards exist, so the hide pass only looks at cards from
    // earlier fills.
    const QList<listItem *> existing = frame_pagelist->findChildren<listItem *>();
    for (int i = 0; i < count; ++i) {
        listItem *card = cardAt(i);
        if (!card) {
            card = new listItem(frame_pagelist);
            card->setObjectName(QString::fromLatin1(kCardPrefix) + QString::number(i));
            // Example: with column_count 3, position 7 goes to row 2, column 1.
            gridLayout_7->addWidget(card, i / column_count, i % column_count);
        } else if (card->isHidden()) {
            card->show();
            placeCard(card, i);
        }
        card->update_content(pagelist[static_cast<std::size_t>(i)], i);
    }
    // The spacer is added once, below the rows present at the first fill, and spans the column
    // count of that time.
    if (!gridSpacer) {
        gridSpacer = new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding);
        gridLayout_7->addItem(gridSpacer, gridLayout_7->rowCount(), 0, 1, column_count);
    }
    for (listItem *card : existing) {
        // "pagelist_widget_12" gives 12. With 10 records, cards 10 and up are hidden.
        const QString suffix = card->objectName().mid(static_cast<int>(qstrlen(kCardPrefix)));
        if (suffix.toInt() >= count)
            card->hide();
    }
    up_data_done();
}

void Widget::up_data_done()
{
    kora::consoleLine(QStringLiteral("首页列表渲染完成"));
    hide_loading();
}

void Widget::update_column_count(int width)
{
    const int columns = columnsForWidth(width);
    // Widths within one band cost nothing.
    if (columns == column_count)
        return;
    column_count = columns;
    // Only positions in the current list are moved; hidden cards beyond it are placed when
    // start_update_view shows them again.
    for (int i = 0; i < static_cast<int>(pagelist.size()); ++i)
        if (listItem *card = cardAt(i))
            placeCard(card, i);
}

}  // namespace pagelist

#include "moc_pageList.cpp"
