#include "module/views/pagemodule/myFav/myFavMain.h"

#include "module/common/globals/ModuleRecord.h"
#include "module/views/pagemodule/Gui/CardList.h"
#include "module/views/pagemodule/myFav/myFavItem.h"
#include "module/views/pagemodule/myModule.h"

namespace myFav {

Widget::Widget(pagemodule::Widget *parent) : QWidget(parent), _parent(parent)
{
    setupUi(this);
    widget_empty->hide();
    setObjectName(ObjectName);
}

void Widget::addItems(const nlohmann::ordered_json &data)
{
    if (!data.is_array() || data.empty()) {
        show_empty_data();
    } else {
        pagemodule::showCards(*this);
        int i = 0;
        for (const auto &record : data) {
            const QString name = pagemodule::cardName(ObjectName, QString::number(i));
            auto *card = pagemodule::cardOrNew<pageItem>(*this, name, [this] {
                auto *made = new pageItem(this);
                connect(made, &pageItem::del_fav_click, this, &Widget::del_favwidget);
                return made;
            });
            widget_refs.insert(name);
            card->update_content(makeModuleRecord(record), i);
            card->show();
            ++i;
        }
        // Hidden cards are not on show: removing the last shown one brings
        // the empty picture.
        pagemodule::hideCardsFrom(*this, i, [this](const QString &name) { widget_refs.remove(name); });
        layout()->update();
    }
    _parent->widget_addItems_done(ObjectName);
}

void Widget::del_favwidget(const QString &name)
{
    widget_refs.remove(name);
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
