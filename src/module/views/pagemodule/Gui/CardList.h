#pragma once
// The shared steps of a tab list's cards: which block shows (the cards with
// the end text below them, or the empty picture), finding a card by name or
// appending a new one to the column, filling the cards by position, hiding
// the cards a shorter fill left over, and telling the page that a fill is
// done.
#include "module/views/pagemodule/Gui/myModuleWidgetMain_ui.h"

#include <nlohmann/json.hpp>

#include <QLayout>
#include <QMetaObject>
#include <QPixmap>

namespace pagemodule {

// The list's form on the list, named; the cards block shows until a fill says otherwise.
inline void setUpList(Ui_WidgetMain &form, QWidget *list, const QString &listName)
{
    form.setupUi(list);
    form.widget_empty->hide();
    list->setObjectName(listName);
}

inline void showCards(Ui_WidgetMain &form)
{
    form.widget_empty->hide();
    form.SmoothScrollArea->show();
    form.end_text->show();
}

inline void showEmptyPicture(Ui_WidgetMain &form)
{
    form.SmoothScrollArea->hide();
    form.end_text->hide();
    form.empty_icon->setPixmap(QPixmap(QStringLiteral(":/images/empty_data")));
    form.widget_empty->show();
}

// A card's object name: "<list>_list_widget_<key>".
inline QString cardName(const QString &listName, const QString &key)
{
    return listName + QStringLiteral("_list_widget_") + key;
}

// The card of this name in the column; else make() gives a new one, which is
// named and appended to the column.
template <typename Card, typename Make>
Card *cardOrNew(Ui_WidgetMain &form, const QString &name, Make &&make)
{
    if (auto *card = form.widget_scroll->findChild<Card *>(name))
        return card;
    Card *card = make();
    card->setObjectName(name);
    form.verticalLayout->addWidget(card);
    return card;
}

// One card per record in order, found again by position ("<list>_list_widget_<i>")
// or made by make(); fill(card, name, record, i) fills it before it shows.
// Returns how many cards were filled.
template <typename Card, typename Make, typename Fill>
int fillByPosition(Ui_WidgetMain &form, const QString &listName, const nlohmann::ordered_json &records, Make &&make,
                   Fill &&fill)
{
    int i = 0;
    for (const auto &record : records) {
        const QString name = cardName(listName, QString::number(i));
        Card *card = cardOrNew<Card>(form, name, make);
        fill(card, name, record, i);
        card->show();
        ++i;
    }
    return i;
}

// Hides the cards from position `from` on; dropped(name) is told of each.
template <typename Dropped>
void hideCardsFrom(Ui_WidgetMain &form, int from, Dropped &&dropped)
{
    for (int i = from; i < form.verticalLayout->count(); ++i) {
        QLayoutItem *item = form.verticalLayout->itemAt(i);
        if (QWidget *surplus = item ? item->widget() : nullptr) {
            surplus->hide();
            dropped(surplus->objectName());
        }
    }
}

// Tells the page, through its widget_addItems_done(QString) slot, that the list has been filled.
inline void reportFilled(QObject *page, const QString &listName)
{
    if (page)
        QMetaObject::invokeMethod(page, "widget_addItems_done", Qt::DirectConnection, Q_ARG(QString, listName));
}

}  // namespace pagemodule
