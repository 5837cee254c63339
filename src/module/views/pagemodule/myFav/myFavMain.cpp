#include "module/views/pagemodule/myFav/myFavMain.h"

#include "module/common/globals/ModuleRecord.h"
#include "module/views/pagemodule/myFav/myFavItem.h"
#include "module/views/pagemodule/myModule.h"

#include <QPixmap>
#include <QVBoxLayout>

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
        widget_empty->hide();
        SmoothScrollArea->show();
        end_text->show();
        QLayout *cards = widget_scroll->layout();
        const int before = cards->count();
        int i = 0;
        for (const auto &record : data) {
            const QString name = ObjectName + QStringLiteral("_list_widget_") + QString::number(i);
            auto *card = widget_scroll->findChild<pageItem *>(name);
            if (!card) {
                card = new pageItem(this);
                card->setObjectName(name);
                cards->addWidget(card);
                connect(card, &pageItem::del_fav_click, this, &Widget::del_favwidget);
            }
            widget_refs.insert(name);
            card->update_content(makeModuleRecord(record), i);
            card->show();
            ++i;
        }
        for (int j = i; j < before; ++j) {
            if (QWidget *surplus = cards->itemAt(j)->widget()) {
                surplus->hide();
                // Hidden cards are not on show: removing the last shown one
                // brings the empty picture.
                widget_refs.remove(surplus->objectName());
            }
        }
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
    SmoothScrollArea->hide();
    end_text->hide();
    empty_icon->setPixmap(QPixmap(QStringLiteral(":/images/empty_data")));
    widget_empty->show();
    layout()->update();
}

}  // namespace myFav
