/*
 * Fills the running tab from the running-modules map. For each entry, in map order, a card is
 * found or made under cardName of the module name, recorded in widget_refs, moved to the end of
 * the layout, filled and shown. Removal by module name takes the card out of the layout and the
 * map and hides it, then shows the empty picture when no card is left. Each addItems call reports
 * ObjectName to the parent page.
 */
#include "module/views/pagerun/myRun/myRunMain.h"

#include "kit/core/Console.h"
#include "module/views/pagemodule/Gui/CardList.h"
#include "module/views/pagerun/myRun/pageItem.h"

namespace myRun {

Widget::Widget(QWidget *parent) : QWidget(parent), _parent(parent)
{
    ObjectName = QStringLiteral("myRun");
    pagemodule::setUpList(*this, this, ObjectName);
}

QString Widget::cardName(const QString &moduleName) const
{
    return pagemodule::cardName(ObjectName, moduleName);
}

void Widget::addItems(const nlohmann::ordered_json *data)
{
    // A null pointer, a non-object or an empty map all show the empty picture; the report below
    // still runs.
    if (data == nullptr || !data->is_object() || data->empty()) {
        show_empty_data();
    } else {
        pagemodule::showCards(*this);
        // The position within this fill: the first module gets 0 whatever earlier fills did.
        int index = 0;
        for (const auto &[moduleName, record] : data->items()) {
            const QString objectName = cardName(QString::fromStdString(moduleName));
            auto *card = pagemodule::cardOrNew<pageItem>(*this, objectName, [this] { return new pageItem(this); });
            // insert replaces the pointer under a name already present, so a card is never listed
            // twice.
            widget_refs.insert(objectName, card);
            verticalLayout->removeWidget(card);  // a card already placed moves to the end
            verticalLayout->addWidget(card);
            card->update_content(record, index++);
            card->show();
        }
    }
    kora::consoleLine(QStringLiteral("数量：") + QString::number(verticalLayout->count()));
    pagemodule::reportFilled(_parent, ObjectName);
}

void Widget::del_favwidget(const QString &name)
{
    const QString objectName = cardName(name);
    // value returns nullptr for a name with no card; only the empty check then runs.
    if (pageItem *card = widget_refs.value(objectName)) {
        verticalLayout->removeWidget(card);
        card->hide();
        widget_refs.remove(objectName);
    }
    if (widget_refs.isEmpty())
        show_empty_data();
    verticalLayout->update();
}

void Widget::show_empty_data()
{
    pagemodule::showEmptyPicture(*this);
}

}  // namespace myRun

#include "moc_myRunMain.cpp"
