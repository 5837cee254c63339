#include "module/views/pagedown/myDown/myDown.h"

#include "module/common/globals/ModuleRecord.h"
#include "module/common/globals/UnexpectedError.h"
#include "module/views/pagedown/myDown/myDownItem.h"

#include <QLayout>
#include <QMetaObject>
#include <QPixmap>

namespace myDown {

Widget::Widget(QWidget *parent) : QWidget(parent), _parent(parent)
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
            }
            widget_refs.insert(name, i);
            try {
                card->update_content(makeModuleRecord(record), i);
            } catch (const std::exception &error) {
                reportUnexpectedError(error);
            }
            card->show();
            ++i;
        }
        for (int j = i; j < before; ++j) {
            QLayoutItem *item = cards->itemAt(j);
            if (QWidget *surplus = item ? item->widget() : nullptr) {
                surplus->hide();
                // Hidden cards are off the books, so uninstalling the last
                // visible card brings the empty picture.
                widget_refs.remove(surplus->objectName());
            }
        }
    }
    if (_parent)
        QMetaObject::invokeMethod(_parent, "widget_addItems_done", Qt::DirectConnection, Q_ARG(QString, ObjectName));
}

void Widget::del_favwidget(const QString &widget_objname)
{
    // A card that a fill gave another module while it uninstalled shows again.
    const auto *card = widget_scroll->findChild<QWidget *>(widget_objname);
    if (!card || card->isHidden())
        widget_refs.remove(widget_objname);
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
}

}  // namespace myDown
