/*
 * Fills a reusable catalogue card from a JSON module record and keeps the card in step with later
 * events. update_content stores the record in item_data, pauses painting, resets every optional
 * slot and then shows only what the record carries. The slots below all read or write that same
 * item_data and return at once when it is empty. A picture can come from an imgurl already in the
 * record, from one delayed look at the picture cache, or from an image_downed broadcast matched by
 * imgname. Favourite changes come from the heart button, which has a rollback callback, and from
 * del_fav broadcasts matched by name.
 */
#include "module/common/widgets/listitem/listItem.h"

#include "module/tools/RecordFields.h"

#include "kit/fluent/FluentIcon.h"
#include "module/common/globals/UnexpectedError.h"
#include "module/common/signals/DetailBus.h"
#include "module/common/signals/UpDataBus.h"
#include "module/common/utils/btn_button.h"
#include "module/common/utils/fav_button.h"
#include "kit/core/Console.h"

#include <QMouseEvent>
#include <QPixmap>
#include <QTimer>

// Shared by every card: each fill without imgurl schedules its one cache look this many
// milliseconds later.
int listItem::repollDelayMs = 2000;

namespace {

using Json = nlohmann::ordered_json;

const QString kPlaceholder = QStringLiteral(":/images/image_load");

// Switches painting off for a fill and always back on, with one repaint,
// however the fill ends.
class PaintingPause
{
public:
    explicit PaintingPause(QWidget *widget) : m_widget(widget) { m_widget->setUpdatesEnabled(false); }
    ~PaintingPause()
    {
        m_widget->setUpdatesEnabled(true);
        m_widget->update();
    }
    PaintingPause(const PaintingPause &) = delete;
    PaintingPause &operator=(const PaintingPause &) = delete;

private:
    QWidget *m_widget;
};

// Returns a pointer into object for key, or null when object is not a JSON object or lacks the
// key; the pointer is only good while object is left unchanged.
const Json *member(const Json &object, const char *key)
{
    if (!object.is_object())
        return nullptr;
    const auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

using records::text;
using records::textAt;

// A display field the card needs; a missing one fills as empty.
QString displayText(const Json &object, const char *key, const QString &owner)
{
    const Json *value = member(object, key);
    if (!value)
        kora::consoleLine(owner + QStringLiteral(" 缺少字段 ") + QString::fromLatin1(key));
    // A present value of any type goes through text; only a missing key gives the empty string,
    // which the count slots take as a reason to stay hidden.
    return value ? text(*value) : QString();
}

}  // namespace

// Every card hears every image_downed and del_fav broadcast; the slots act only when the broadcast
// name matches the card's own record.
listItem::listItem(QWidget *parent) : QWidget(parent)
{
    setupUi(this);
    connect(&DetailBus, &DetailSignal::image_downed, this, &listItem::on_image_downed);
    connect(TransparentToolButton, &QAbstractButton::clicked, this, &listItem::fav_button_click);
    connect(BuyButton, &QAbstractButton::clicked, this, &listItem::buy_button_click);
    connect(DownButton, &QAbstractButton::clicked, this, &listItem::down_button_click);
    layoutlistitem = new QVBoxLayout(this);
    layoutlistitem->setObjectName("layoutlistitem");
    layoutlistitem->addWidget(ElevatedCardWidget);
    connect(&upDataBus, &UpDataSignalBus::del_fav, this, &listItem::on_del_fav);
}

void listItem::update_content(const ModuleRecord &item, int /*index*/)
{
    // Held for the whole fill, so the half-reset card with its slots hidden is never painted.
    const PaintingPause pause(this);
    item_data = item;
    const Json &record = *item;
    const QString name = textAt(record, "name");
    // Static so that the reference bound below outlives the call; a missing or non-object btninfo
    // then reads as an empty object, and every lookup in it comes back empty.
    static const Json noButton = Json::object();
    const Json *btninfoField = member(record, "btninfo");
    const Json &btninfo = btninfoField && btninfoField->is_object() ? *btninfoField : noButton;

    const QString badge = textAt(record, "jiaobiao");
    if (!badge.isEmpty()) {
        jiaobiaoimg->show();
        jiaobiaoimg->setPixmap(QPixmap(QStringLiteral(":/images/") + badge));
    } else {
        jiaobiaoimg->hide();
    }

    // Count slots and tags are hidden first because the card is reused: without this, a record
    // with no downcount would still show the previous record's number.
    for (QWidget *widget : {static_cast<QWidget *>(IconWidget_1), static_cast<QWidget *>(CaptionLabel_1),
                            static_cast<QWidget *>(IconWidget_2), static_cast<QWidget *>(CaptionLabel_2),
                            static_cast<QWidget *>(IconWidget_3), static_cast<QWidget *>(CaptionLabel_3)})
        widget->hide();
    for (QWidget *tag : {tag_1, tag_2, tag_3, tag_4, tag_5, tag_6})
        tag->hide();

    const QString downcount = displayText(record, "downcount", name);
    if (!downcount.isEmpty()) {
        IconWidget_1->setIcon(fluent::FluentIcon(fluent::FluentIcon::DOWNLOAD).icon(QColor("#666666")));
        CaptionLabel_1->setText(downcount);
        IconWidget_1->show();
        CaptionLabel_1->show();
    }
    const QString readcount = displayText(record, "readcount", name);
    if (!readcount.isEmpty()) {
        IconWidget_2->setIcon(fluent::FluentIcon(fluent::FluentIcon::VIEW).icon(QColor("#666666")));
        CaptionLabel_2->setText(readcount);
        IconWidget_2->show();
        CaptionLabel_2->show();
    }

    const QString title = displayText(btninfo, "title", name);
    const QString imgurl = textAt(record, "imgurl");
    // A cached picture shows at once; otherwise there is one cache look after repollDelayMs, and a
    // later download arrives through on_image_downed. The timer is tied to this card, so it won't
    // fire after the card is destroyed.
    if (!imgurl.isEmpty()) {
        showPicture(imgurl);
    } else {
        kora::consoleLine(title + QStringLiteral(" 没有图片 重新获取"));
        QTimer::singleShot(repollDelayMs, this, &listItem::check_imgurl);
    }

    const Json *tags = member(record, "tags");
    if (!tags)
        kora::consoleLine(name + QStringLiteral(" 缺少字段 tags"));
    // Example: 8 tags and 6 items in horizontalLayout_4 show the first 6, and a tags value that is
    // not an array shows none. Each layout item is cast to a button, so that layout must hold only
    // tag buttons, in display order.
    const int tagCount = tags && tags->is_array() ? static_cast<int>(tags->size()) : 0;
    const int shown = std::min(tagCount, horizontalLayout_4->count());
    for (int i = 0; i < shown; ++i) {
        auto *tag = static_cast<QAbstractButton *>(horizontalLayout_4->itemAt(i)->widget());
        tag->setText(text(tags->at(i)));
        tag->show();
    }

    SubtitleLabel->setText(title);
    CaptionLabel->setText(displayText(btninfo, "desc", name));

    const auto icon = fluent::FluentIcon::fromName(textAt(btninfo, "icon"));
    const fluent::IconValue buttonIcon = icon ? fluent::IconValue(*icon) : fluent::IconValue();
    const QString caption = textAt(btninfo, "btntitle");
    // Only type "update" uses BuyButton; any other type, or none, uses DownButton. Both buttons
    // end in the same click action.
    if (textAt(btninfo, "type") == QLatin1String("update")) {
        DownButton->hide();
        BuyButton->setIcon(buttonIcon);
        BuyButton->setText(caption);
        BuyButton->setIconSize(QSize(13, 13));
        BuyButton->show();
    } else {
        BuyButton->hide();
        DownButton->setText(caption);
        DownButton->setIcon(buttonIcon);
        DownButton->setIconSize(QSize(13, 13));
        DownButton->show();
    }

    const Json *isfav = member(record, "isfav");
    // A record without isfav shows the heart as not set.
    OpenFavButton::init(TransparentToolButton, isfav ? *isfav : Json(false));
}

void listItem::showPicture(const QString &path)
{
    iconLabel->setPixmap(QPixmap(path));
}

// Reads whatever record the card holds when the timer fires, which after a refill may be a later
// one. A cache hit is written back to imgurl so that the next fill shows it at once; a miss is not
// retried.
void listItem::check_imgurl()
{
    if (!item_data)
        return;
    const auto path = _DataJsonFormat.get_image_cache(textAt(*item_data, "imgname"));
    if (!path)
        return;
    (*item_data)["imgurl"] = path->toStdString();
    showPicture(*path);
}

void listItem::on_image_downed(const QString &name, const QString &imgpath)
{
    if (!item_data)
        return;
    const Json *imgname = member(*item_data, "imgname");
    // A missing or non-string imgname never matches.
    if (!imgname || !imgname->is_string() || text(*imgname) != name)
        return;
    kora::consoleLine(QStringLiteral("name : ") + name + QStringLiteral(" 图片下载成功 imgpath：") + imgpath);
    if (imgpath.isEmpty()) {
        // The placeholder is a resource path that module programs can't open,
        // so it is shown but not stored.
        showPicture(kPlaceholder);
        return;
    }
    (*item_data)["imgurl"] = imgpath.toStdString();
    showPicture(imgpath);
}

void listItem::on_del_fav(const QString &name)
{
    if (!item_data)
        return;
    const Json *own = member(*item_data, "name");
    // Matched by name, so every card showing a record of that name clears its heart.
    if (!own || !own->is_string() || text(*own) != name)
        return;
    kora::consoleLine(QStringLiteral("取消收藏：") + name + QStringLiteral(" || self.name:") + text(*own));
    (*item_data)["isfav"] = false;
    OpenFavButton::init(TransparentToolButton, false);
}

void listItem::down_button_click()
{
    if (item_data)
        OpenBtnButton::clickButton(item_data);
}

void listItem::buy_button_click()
{
    down_button_click();
}

void listItem::fav_button_click()
{
    if (!item_data)
        return;
    // Held apart from item_data so the callback still changes the clicked record after the card
    // has been refilled with another one.
    const ModuleRecord record = item_data;
    QAbstractButton *heart = TransparentToolButton;
    // A missing isfav is read as false.
    const bool before = DataJsonFormat::isSet((*record).value("isfav", Json(false)));
    try {
        const bool now = OpenFavButton::set(heart, *record, this, [this, record, heart, before] {
            // The server did not take the change: the record and the heart go back.
            (*record)["isfav"] = before;
            // The heart is only reset while the card still shows the clicked record; a reused card
            // must not take another record's state.
            if (item_data == record)
                OpenFavButton::init(heart, before);
        });
        (*record)["isfav"] = now;
    } catch (const std::exception &error) {
        reportUnexpectedError(error);
    }
}

void listItem::mousePressEvent(QMouseEvent *event)
{
    // Only a left press on a filled card opens the detail page, and only when name is a JSON
    // string.
    if (event->button() != Qt::LeftButton || !item_data)
        return;
    const Json *name = member(*item_data, "name");
    if (!name || !name->is_string())
        return;
    emit DetailBus.show_click(text(*name));
}

#include "moc_listItem.cpp"
