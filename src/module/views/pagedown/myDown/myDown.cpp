/*
 * Fills the installed modules list by reusing cards named by position, then hides any cards past
 * the last record and drops them from widget_refs. The empty picture shows when the data is empty
 * or not a list, or when an uninstall leaves widget_refs empty. Each addItems call ends by
 * reporting the list name to the parent through reportFilled.
 */
#include "module/views/pagedown/myDown/myDown.h"

#include "module/common/globals/ModuleRecord.h"
#include "module/common/globals/UnexpectedError.h"
#include "module/views/pagedown/myDown/myDownItem.h"
#include "module/views/pagemodule/Gui/CardList.h"

namespace myDown {

Widget::Widget(QWidget *parent) : QWidget(parent), _parent(parent)
{
    pagemodule::setUpList(*this, this, ObjectName);
}

void Widget::addItems(const nlohmann::ordered_json &data)
{
    if (!data.is_array() || data.empty()) {
        show_empty_data();
    } else {
        pagemodule::showCards(*this);
        const int filled = pagemodule::fillByPosition<pageItem>(
            *this, ObjectName, data, [this] { return new pageItem(this); },
            [this](pageItem *card, const QString &name, const nlohmann::ordered_json &record, int i) {
                // Each filled card is booked under its object name with its record position, so
                // del_favwidget can tell whether any card is left.
                widget_refs.insert(name, i);
                // The record is wrapped by makeModuleRecord and handed to the card together with
                // the same position it was booked under.
                guarded([&] { card->update_content(makeModuleRecord(record), i); });
            });
        // Hidden cards are off the books, so uninstalling the last visible
        // card brings the empty picture.
        pagemodule::hideCardsFrom(*this, filled, [this](const QString &name) { widget_refs.remove(name); });
    }
    pagemodule::reportFilled(_parent, ObjectName);
}

void Widget::del_favwidget(const QString &widget_objname)
{
    // A card that a fill gave another module while it uninstalled shows again.
    const auto *card = widget_scroll->findChild<QWidget *>(widget_objname);
    // A missing or hidden card comes off the books. A visible card stays, because a later fill
    // gave it another module.
    if (!card || card->isHidden())
        widget_refs.remove(widget_objname);
    // Only when no booked card remains does the list switch to the empty picture.
    if (widget_refs.isEmpty())
        show_empty_data();
    // Reflows the scroll area after a card hid.
    widget_scroll->layout()->update();
}

void Widget::show_empty_data()
{
    pagemodule::showEmptyPicture(*this);
}

}  // namespace myDown

#include "moc_myDown.cpp"
