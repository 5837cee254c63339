#include "module/views/pagerun/myRun/myRunMain.h"

#include "module/tools/Console.h"
#include "module/views/pagerun/myRun/pageItem.h"

#include <QMetaObject>
#include <QPixmap>

namespace myRun {

Widget::Widget(QWidget *parent) : QWidget(parent), _parent(parent)
{
    setupUi(this);
    widget_empty->hide();
    ObjectName = QStringLiteral("myRun");
    setObjectName(ObjectName);
}

QString Widget::cardName(const QString &moduleName) const
{
    return ObjectName + QStringLiteral("_list_widget_") + moduleName;
}

void Widget::addItems(const nlohmann::ordered_json *data)
{
    if (data == nullptr || !data->is_object() || data->empty()) {
        show_empty_data();
    } else {
        widget_empty->hide();
        SmoothScrollArea->show();
        end_text->show();
        int index = 0;
        for (const auto &[moduleName, record] : data->items()) {
            const QString objectName = cardName(QString::fromStdString(moduleName));
            auto *card = widget_scroll->findChild<pageItem *>(objectName);
            if (card == nullptr) {
                card = new pageItem(this);
                card->setObjectName(objectName);
            }
            widget_refs.insert(objectName, card);
            verticalLayout->removeWidget(card);  // a card already placed moves to the end
            verticalLayout->addWidget(card);
            card->update_content(record, index++);
            card->show();
        }
    }
    kora::consoleLine(QStringLiteral("数量：") + QString::number(verticalLayout->count()));
    if (_parent)
        QMetaObject::invokeMethod(_parent, "widget_addItems_done", Qt::DirectConnection, Q_ARG(QString, ObjectName));
}

void Widget::del_favwidget(const QString &name)
{
    const QString objectName = cardName(name);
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
    SmoothScrollArea->hide();
    end_text->hide();
    empty_icon->setPixmap(QPixmap(QStringLiteral(":/images/empty_data")));
    widget_empty->show();
}

}  // namespace myRun
