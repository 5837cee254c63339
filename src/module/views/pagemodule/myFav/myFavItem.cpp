/*
 * Drives one favourite card. The constructor sends the main button and the first icon button to
 * OpenBtnButton::clickButton with the card's record, and sends the second icon button to removing
 * the favourite. update_content fills the common card and then sets the heart action button. A
 * removal passes the record to OpenFavButton, hides the card at once, and announces the removal on
 * the bus by the record's name and to the list through del_fav_click with the card's object name.
 */
#include "module/views/pagemodule/myFav/myFavItem.h"

#include "kit/fluent/FluentIcon.h"
#include "module/common/globals/UnexpectedError.h"
#include "module/common/signals/UpDataBus.h"
#include "module/common/utils/btn_button.h"
#include "module/common/utils/fav_button.h"
#include "module/tools/RecordFields.h"

#include <QPointer>

namespace myFav {
namespace {

using Json = nlohmann::ordered_json;

using records::field;
using records::text;

}  // namespace

pageItem::pageItem(QWidget *parent) : pageCommonWidget(parent)
{
    connect(zhuButton, &QAbstractButton::clicked, this, &pageItem::open_zhu_button_click);
    // Both buttons share one handler, so each of them does the same thing with item_data.
    connect(ciButton, &QAbstractButton::clicked, this, &pageItem::open_zhu_button_click);
    connect(ciButton_2, &QAbstractButton::clicked, this, &pageItem::open_fav_button_click);
}

void pageItem::update_content(const ModuleRecord &item, int index)
{
    set_page_common_data(item, index);
    _set_myDown_button();
}

void pageItem::_set_myDown_button()
{
    set_action_buttons(fluent::FluentIcon(fluent::FluentIcon::HEART), QStringLiteral("取消收藏"));
}

void pageItem::open_zhu_button_click()
{
    OpenBtnButton::clickButton(item_data);
}

void pageItem::open_fav_button_click()
{
    try {
        const Json &record = *item_data;
        // Always a removal: this card lists favourites, whatever isfav says.
        Json removal = record;
        // The flag is set on the copy, so item_data itself keeps the value it had.
        removal["isfav"] = true;
        // A refused removal brings the favourite back with the page's next load.
        OpenFavButton::set(zhuButton, removal, this, [] { emit upDataBus.add_fav(); });
        // The card hides before any answer comes back; the list's del_fav_click handler decides
        // whether the empty picture replaces it.
        hide();
        emit upDataBus.del_fav(text(field(record, "name")));
        emit del_fav_click(objectName());
    } catch (const std::exception &error) {
        // Any std::exception from reading the record or from the calls above is reported here
        // rather than leaving the Qt slot.
        reportUnexpectedError(error);
    }
}

}  // namespace myFav

#include "moc_myFavItem.cpp"
