/*
 * Fetches and draws the detail of one catalogue module. start_load_data shows the loading area and
 * asks the server through HttpAjax. handleAnswer checks the answer and stores its detail records
 * in resdata. After a short timer, renderWaitingRecord completes the first record through
 * dataFormat, keeps it as datainfo, and start_updata_view draws it. The favourite pill, the main
 * button and the picture labels all act on datainfo. Both upDataBus signals refetch the same
 * module; a reload replaces the content only once the new record is ready.
 */
#include "module/views/pagedetail/pageDetail.h"

#include "kit/core/JsonParse.h"
#include "module/common/globals/UnexpectedError.h"
#include "module/common/globals/koraglobals.h"
#include "module/common/loadings/LoadingView.h"
#include "module/common/loadings/LoadingWidget.h"
#include "module/common/signals/DetailBus.h"
#include "module/common/signals/UpDataBus.h"
#include "module/common/utils/btn_button.h"
#include "module/common/utils/fav_button.h"
#include "module/common/widgets/fullpic/fullpicWidget.h"
#include "module/tools/ApiAnswer.h"
#include "kit/core/Console.h"
#include "module/tools/HttpAjax.h"
#include "module/tools/Messages.h"
#include "module/views/pagedetail/CustomPixmapLabel.h"
#include "module/tools/RecordFields.h"
#include "module/views/pagedetail/DetailValues.h"
#include "module/views/pagedetail/RightClickFilter.h"

#include <QPixmap>
#include <QPointer>
#include <QTimer>

namespace pagedetail {

namespace {

// Delay, in milliseconds, between storing an answer in resdata and rendering it.
constexpr int kRenderDelayMs = 300;
const char *const kDetailPath = "get/getdetail";

// Returns the value at key, or a shared null value when map is not an object or lacks the key.
// Lookups can therefore chain without checks: field(field(a, "data"), "detail") gives null when
// "data" is missing.
const nlohmann::ordered_json &field(const nlohmann::ordered_json &map, const char *key)
{
    // It is static, so the returned reference stays valid after the call.
    static const nlohmann::ordered_json none;
    if (!map.is_object())
        return none;
    const auto it = map.find(key);
    return it == map.end() ? none : *it;
}

bool isSet(const nlohmann::ordered_json &value)
{
    return DataJsonFormat::isSet(value);
}

// Whether a record names a module other than the one asked for; a record
// without a name is not judged.
bool namesOtherModule(const nlohmann::ordered_json &record, const std::optional<QString> &asked)
{
    const nlohmann::ordered_json &named = field(record, "name");
    // When "a" is asked and the record is named "b", this gives true. It gives false when no
    // module has been asked yet or when the name is not a string.
    return asked && named.is_string() && QString::fromStdString(named.get<std::string>()) != *asked;
}

// A cached picture, or an empty one for no path, an unreadable file or a
// file outside the picture cache.
QPixmap cachedPicture(const nlohmann::ordered_json &path)
{
    const QString file = DataJsonFormat::cachedPicturePath(records::text(path));
    // An empty path gives a null pixmap instead of trying to load an empty file name.
    return file.isEmpty() ? QPixmap() : QPixmap(file);
}

}  // namespace

Widget::Widget(QWidget *parent) : QWidget(parent)
{
    // setupUi must come first: it creates every form widget used below.
    setupUi(this);
    // The page starts loading, so m_loading stays true until the first record is drawn.
    show_loading();
    httpAjax = std::make_unique<HttpAjax>();
    // Every HttpAjax answer comes through http_done_respone, and handleAnswer filters the answers
    // by path.
    connect(httpAjax.get(), &HttpAjax::ajax_done, this, &Widget::http_done_respone);
    loadingWidget = std::make_unique<LoadingWidget>(widget_loading);
    widget_more->hide();
    widget_tab->hide();
    Back_Return->setIcon(fluent::FluentIcon::RETURN);
    Back_Return->setIconSize(QSize(20, 20));
    connect(Back_Return, &QAbstractButton::clicked, this, &Widget::click_close_widget);
    connect(zhuPushButton, &QAbstractButton::clicked, this, &Widget::open_btn_down);
    // Both bus signals refetch the module on show; get_ajax_listdata does nothing before a module
    // has been opened.
    connect(&upDataBus, &UpDataSignalBus::uplist, this, &Widget::get_ajax_listdata);
    connect(&upDataBus, &UpDataSignalBus::unModel, this, &Widget::get_ajax_listdata);
    connect(PillPushButton, &QAbstractButton::clicked, this, &Widget::button_click_fav);
    // Server texts show as typed.
    for (QLabel *label : {static_cast<QLabel *>(SubtitleLabel), static_cast<QLabel *>(CaptionLabel_1),
                          static_cast<QLabel *>(CaptionLabel_5), static_cast<QLabel *>(CaptionLabel_13),
                          static_cast<QLabel *>(CaptionLabel_14), static_cast<QLabel *>(CaptionLabel_15),
                          static_cast<QLabel *>(CaptionLabel_16), static_cast<QLabel *>(CaptionLabel_9),
                          static_cast<QLabel *>(CaptionLabel_10), static_cast<QLabel *>(CaptionLabel_11),
                          static_cast<QLabel *>(CaptionLabel_12)})
        label->setTextFormat(Qt::PlainText);
    hide();

    // Hidden at once, so they take no room before the event loop deletes them.
    Ui_Widget::iconLabel->hide();
    Ui_Widget::iconLabel->deleteLater();
    Ui_Widget::imageLabel->hide();
    Ui_Widget::imageLabel->deleteLater();
    // The member names iconLabel and contentimageLabel stand in for the form's labels. That is why
    // the form's own labels are reached through Ui_Widget:: above. The replacements are
    // CustomPixmapLabel, so a click opens the full picture.
    iconLabel = new CustomPixmapLabel(QPixmap(), widget_3);
    iconLabel->setFixedSize(210, 140);
    iconLabel->setScaledContents(true);
    // Index 0 puts the icon before the row's other widgets.
    horizontalLayout_4->insertWidget(0, iconLabel);
    connect(iconLabel, &CustomPixmapLabel::clicked, this, &Widget::full_zhutu_image);
    contentimageLabel = new CustomPixmapLabel(QPixmap(), widget_4);
    connect(contentimageLabel, &CustomPixmapLabel::clicked, this, &Widget::full_image);
    contentimageLabel->setFixedSize(320, 200);
    horizontalLayout_5->addWidget(contentimageLabel);
    // The description picture stays hidden until a record sets descimgurl.
    contentimageLabel->hide();
    setObjectName(QStringLiteral("page_detail_main"));
    // The filter has no parent; this unique_ptr owns it, and through it the menu.
    right_click_filter = std::make_unique<RightClickFilter>();
    // This must run after setupUi and the label swap. Only labels that exist now and are
    // mouse-selectable get the filter; labels added later get none.
    bind_event_filter_to_labels();
}

Widget::~Widget() = default;

void Widget::start_load_data(const QString &moduleName)
{
    // Showing the loading area first means a failed fetch sends the user back through noRecord,
    // instead of leaving the previous module's content on show.
    show_loading();
    name = moduleName;
    kora::consoleLine(QStringLiteral("打开模块详情：") + moduleName);
    get_ajax_listdata();
}

void Widget::get_ajax_listdata()
{
    if (!name)
        return;
    // hostpath records the path of the request in flight; answers with any other path are ignored.
    hostpath = QString::fromLatin1(kDetailPath);
    httpAjax->get_Thread_ajax(hostpath, {{QStringLiteral("name"), *name}});
}

void Widget::http_done_respone(const QString &path, const QString &res)
{
    // guarded wraps this entry point, as it wraps the timer and the main button.
    guarded([&] { handleAnswer(path, res); });
}

void Widget::handleAnswer(const QString &path, const QString &res)
{
    if (path != hostpath)
        return;
    // Neither an empty body nor the literal text "null" counts as an answer.
    if (res.isEmpty() || res == QStringLiteral("null")) {
        // The page stays loading; the navigation leaves it.
        webapi::reportNoAnswer();
        return;
    }
    const std::string text = res.toStdString();
    const std::optional<Json> parsed = kora::parseJson(text);
    if (!parsed || !parsed->is_object()) {
        reportUnexpectedError(QStringLiteral("ValueError"), QStringLiteral("详情数据无法解析"));
        return;
    }
    const Json &answer = *parsed;
    // A refusal from the server is shown, and the page is left at once.
    if (const std::optional<QString> refusal = webapi::refusalText(answer)) {
        Messages.showMessage(*refusal);
        emit DetailBus.hide_click();
        return;
    }
    const Json &data = field(answer, "data");
    const Json &detail = field(data, "detail");
    // Any other shape, such as {"data":{"detail":[]}} or a missing "data", leaves resdata as an
    // empty array instead of the previous answer's records.
    if (isSet(data) && detail.is_array() && !detail.empty()) {
        // An answer for a module other than the one now asked for is dropped.
        if (namesOtherModule(detail.front(), name))
            return;
        resdata = detail;
    } else {
        resdata = Json::array();
    }
    // The render reads resdata when the timer fires, not this answer, so it draws whatever resdata
    // holds by then.
    QTimer::singleShot(kRenderDelayMs, this, &Widget::start_up_pagelist);
}

void Widget::start_up_pagelist()
{
    guarded([this] { renderWaitingRecord(); });
}

void Widget::renderWaitingRecord()
{
    // resdata is emptied right after its records are taken, so the same records are never drawn
    // twice.
    Json completed = dataFormat.get(resdata);
    resdata = Json::array();
    if (completed.empty()) {
        noRecord();
        return;
    }
    Json &record = completed.front();
    // Checked again because start_load_data for another module may have changed name during the
    // delay.
    if (namesOtherModule(record, name))
        return;
    // The record moves into a new ModuleRecord rather than being written into the old one. A
    // pending favourite callback that holds the old record therefore finds it gone, or not equal
    // to datainfo, and leaves the page alone.
    datainfo = makeModuleRecord(std::move(record));
    kora::consoleLine(QStringLiteral("详情数据已就绪：") + records::textAt(*datainfo, "name"));
    start_updata_view();
}

void Widget::noRecord()
{
    if (!m_loading)
        return;  // a reload: the content on show stays
    Messages.showMessage(QStringLiteral("数据获取失败 请重试"));
    emit DetailBus.hide_click();
}

void Widget::start_updata_view()
{
    const Json &record = *datainfo;
    // Updates are paused while many widgets change, then turned back on with a single repaint at
    // the end.
    widget_content->setUpdatesEnabled(false);
    widget_uninstall->hide();
    SubtitleLabel->setText(records::textAt(field(record, "btninfo"), "title"));
    IconWidget_1->setIcon(fluent::FluentIcon(fluent::FluentIcon::DOWNLOAD).icon(QColor(QStringLiteral("#666666"))));
    CaptionLabel_1->setText(records::textAt(record, "downcount"));
    IconWidget_5->setIcon(fluent::FluentIcon(fluent::FluentIcon::VIEW).icon(QColor(QStringLiteral("#666666"))));
    CaptionLabel_5->setText(records::textAt(record, "readcount"));
    set_fav_status();
    set_down_button();

    // Every pill is hidden first so the tags of a previous module do not stay visible. The layout
    // must hold only widgets, since itemAt(i)->widget() is used unchecked.
    for (int i = 0; i < horizontalLayout_17->count(); ++i)
        horizontalLayout_17->itemAt(i)->widget()->hide();
    const Json &tags = field(record, "tags");
    if (tags.is_array()) {
        // Tags beyond the number of pills are dropped: 5 tags with 3 pills shows the first 3.
        const int shown = std::min<int>(int(tags.size()), horizontalLayout_17->count());
        for (int i = 0; i < shown; ++i) {
            auto *pill = static_cast<QAbstractButton *>(horizontalLayout_17->itemAt(i)->widget());
            pill->setText(records::text(tags[size_t(i)]));
            pill->show();
        }
    }

    // A failed requirements check is only logged; the rest of the page is still drawn.
    try {
        set_run_system();
    } catch (const std::exception &e) {
        kora::consoleLine(QStringLiteral("运行环境检查失败：") + QString::fromUtf8(e.what()));
    }
    widget_10->hide();

    // A missing picture gives a null pixmap, which clears the previous module's icon.
    iconLabel->setPixmap(cachedPicture(field(record, "imgurl")));
    if (isSet(field(record, "descimgurl"))) {
        contentimageLabel->setPixmap(cachedPicture(field(record, "descimgurl")));
        contentimageLabel->show();
    } else {
        contentimageLabel->hide();
    }

    const Json &desc1 = field(record, "desc1");
    content_item_title->setText(records::textAt(desc1, "title"));
    content_item_body->setText(records::textAt(desc1, "body"));
    // desc1 is always drawn. desc2 and desc3 appear only when their "show" is set, and a section
    // without a title hides its title label.
    const auto drawOptional = [](const Json &desc, QWidget *section, QLabel *title, QLabel *body) {
        if (!isSet(field(desc, "show"))) {
            section->hide();
            return;
        }
        const QString heading = records::textAt(desc, "title");
        title->setText(heading);
        title->setVisible(!heading.isEmpty());
        body->setText(records::textAt(desc, "body"));
        section->show();
    };
    drawOptional(field(record, "desc2"), widget_content_item_2, content_item_title_2, content_item_body_2);
    drawOptional(field(record, "desc3"), widget_content_item_3, content_item_title_3, content_item_body_3);

    widget_content->setUpdatesEnabled(true);
    widget_content->update();
    // Leaving the loading state means a later reload that finds no record keeps the current
    // content.
    hide_loading();
}

void Widget::set_fav_status()
{
    PillPushButton->setIconSize(QSize(14, 14));
    // Set means the module is already a favourite, so the pill offers removal in red.
    if (isSet(field(*datainfo, "isfav"))) {
        PillPushButton->setIcon(fluent::FluentIcon(fluent::FluentIcon::HEART).icon(QColor(KoraGlobals.app_color_red)));
        PillPushButton->setText(QStringLiteral("取消收藏"));
    } else {
        PillPushButton->setIcon(fluent::FluentIcon::HEART);
        PillPushButton->setText(QStringLiteral("加入收藏"));
    }
}

void Widget::set_down_button()
{
    const Json &btninfo = field(*datainfo, "btninfo");
    zhuPushButton->setText(records::textAt(btninfo, "btntitle"));
    const auto icon = fluent::FluentIcon::fromName(records::textAt(btninfo, "icon"));
    if (icon)
        zhuPushButton->setIcon(*icon);
    else
        zhuPushButton->setIcon(fluent::IconValue());
    kora::consoleLine(QStringLiteral("主按钮：") + zhuPushButton->text());
}

void Widget::button_click_fav()
{
    // Holding this shared pointer keeps the record alive for the rest of the call, even if
    // datainfo is replaced.
    const ModuleRecord record = datainfo;
    const Json id = field(*record, "id");
    const bool adding = !isSet(field(*record, "isfav"));
    (*record)["isfav"] = adding;
    if (adding) {
        Messages.showToast(QStringLiteral("已加入收藏"));
        emit upDataBus.add_fav();
    } else {
        Messages.showToast(QStringLiteral("已取消收藏"));
        emit upDataBus.del_fav(records::textAt(*record, "name"));
    }
    // A refused change is put back on the record it was made on; the pill
    // shows it only while that record is still on show.
    std::weak_ptr<Json> weak = record;
    // Example: when adding, the callback finds isfav true, sets it back to false and redraws the
    // pill if the record is still on show. If a second click already flipped isfav, or the record
    // is gone, it does nothing.
    OpenFavButton::httpPost(adding ? QStringLiteral("add") : QStringLiteral("del"), id, this, [this, weak, adding] {
        const ModuleRecord changed = weak.lock();
        if (!changed || isSet(field(*changed, "isfav")) != adding)
            return;
        (*changed)["isfav"] = !adding;
        if (changed == datainfo)
            set_fav_status();
    });
    set_fav_status();
}

void Widget::open_btn_down()
{
    // OpenBtnButton receives the whole shared record now on show.
    guarded([this] { OpenBtnButton::clickButton(datainfo); });
}

void Widget::click_close_widget()
{
    emit DetailBus.hide_click();
}

void Widget::show_loading()
{
    // m_loading tells noRecord whether a first load or a reload is failing.
    m_loading = true;
    loadings::showLoading(widget_content, widget_loading);
}

void Widget::hide_loading()
{
    m_loading = false;
    loadings::hideLoading(widget_content, widget_loading);
}

void Widget::bind_event_filter_to_labels()
{
    int bound = 0;
    for (QWidget *child : scrollAreaWidgetContents->findChildren<QWidget *>()) {
        auto *label = qobject_cast<QLabel *>(child);
        // Only mouse-selectable labels get the shared menu; the others keep their own.
        if (label && (label->textInteractionFlags() & Qt::TextSelectableByMouse)) {
            label->installEventFilter(right_click_filter.get());
            ++bound;
        }
    }
    kora::consoleLine(QStringLiteral("右键菜单已绑定标签数：") + QString::number(bound));
}

void Widget::full_zhutu_image()
{
    // The path is resolved from datainfo at click time, so it belongs to the record now on show.
    const QString path = DataJsonFormat::cachedPicturePath(records::textAt(*datainfo, "imgurl"));
    kora::consoleLine(QStringLiteral("查看大图：") + path);
    // The viewer is a local object, so its whole lifetime is this call.
    FullpicWidget viewer(path);
}

void Widget::full_image()
{
    const QString path = DataJsonFormat::cachedPicturePath(records::textAt(*datainfo, "descimgurl"));
    kora::consoleLine(QStringLiteral("查看大图：") + path);
    FullpicWidget viewer(path);
}

}  // namespace pagedetail

#include "moc_pageDetail.cpp"
