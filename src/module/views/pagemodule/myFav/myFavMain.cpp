/*
 * Fills the favourites list from an array of records. Cards are reused or made by position through
 * fillByPosition, and each filled card's name goes into widget_refs. Cards past the filled count
 * are hidden and their names dropped. A card's del_fav_click removes its name, and the empty
 * picture comes up once no name is left. Every addItems call, whether it draws cards or the empty
 * picture, ends by reporting ObjectName to the page.
 */
#include "module/views/pagemodule/myFav/myFavMain.h"

#include "module/common/globals/ModuleRecord.h"
#include "module/views/pagemodule/Gui/CardList.h"
#include "module/views/pagemodule/myFav/myFavItem.h"
#include "module/views/pagemodule/myModule.h"

namespace myFav {

Widget::Widget(pagemodule::Widget *parent) : QWidget(parent), _parent(parent)
{
    pagemodule::setUpList(*this, this, ObjectName);
}

void Widget::addItems(const nlohmann::ordered_json &data)
{
    if (!data.is_array() || data.empty()) {
        show_empty_data();
    } else {
        pagemodule::showCards(*this);
        const auto made = [this] {
            auto *card = new pageItem(this);
            // Connected when the card is made, so each card carries a single connection to
            // del_favwidget.
            connect(card, &pageItem::del_fav_click, this, &Widget::del_favwidget);
            return card;
        };
        const int filled = pagemodule::fillByPosition<pageItem>(
            *this, ObjectName, data, made,
            [this](pageItem *card, const QString &name, const nlohmann::ordered_json &record, int i) {
                widget_refs.insert(name);
                card->update_content(makeModuleRecord(record), i);
            });
        // Hidden cards are not on show: removing the last shown one brings
        // the empty picture.
        pagemodule::hideCardsFrom(*this, filled, [this](const QString &name) { widget_refs.remove(name); });
        layout()->update();
    }
    // Reported on both branches, so the page can end its loading state even when the answer held
    // no favourites.
    _parent->widget_addItems_done(ObjectName);
}

void Widget::del_favwidget(const QString &name)
{
    widget_refs.remove(name);
    // With two cards on show, the first removal leaves one name and the cards stay; the second
    // empties the set and brings the empty picture.
    if (widget_refs.isEmpty())
        show_empty_data();
    widget_scroll->layout()->update();
}

void Widget::show_empty_data()
{
    pagemodule::showEmptyPicture(*this);
    layout()->update();
}

}  // namespace myFav

#include "moc_myFavMain.cpp"
