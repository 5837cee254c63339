/*
 * Keeps the download queue: downingWidgets holds the cards in the order their names were first
 * stored, isDownName names the head, and isDownIng marks that the head card is running.
 * load_downIng_data adds a card for a downList entry and calls start_down_item. That call moves
 * the head card to the top of the layout and starts it, or reports down_error for a head that is
 * gone or cancelled. Both end signals of DownProgress lead to on_downing_done, which drops the
 * head and starts the next name at the front. stopForQuit asks every card to quit and waits for
 * their workers within one shared deadline.
 */
#include "module/views/pagedown/myDownIng/Widget.h"

#include "kit/core/Console.h"
#include "module/views/pagedown/myDownIng/DownloadThread.h"
#include "module/views/pagedown/myDownIng/WidgetItem.h"
#include "module/views/pagedown/myDownIng/downMove/DownMoveFileThread.h"
#include "module/views/pagemodule/Gui/CardList.h"

#include <QDeadlineTimer>

namespace myDownIng {

Widget::Widget(QWidget *parent) : QWidget(parent)
{
    pagemodule::setUpList(*this, this, ObjectName);
    show_empty_data();
    // The lambdas ignore the payload, so on_downing_done always removes the current head, whatever
    // name the signal carries.
    connect(&DownProgress, &DownListProgress::down_done, this, [this](const DownRecordPtr &) { on_downing_done(); });
    connect(&DownProgress, &DownListProgress::down_error, this, [this](const QString &) { on_downing_done(); });
}

void Widget::show_empty_data()
{
    pagemodule::showEmptyPicture(*this);
}

WidgetItem *Widget::queued(const QString &name) const
{
    // Returns null both for an unknown name and for a card already destroyed, because the QPointer
    // then reads null.
    for (const auto &[key, card] : downingWidgets)
        if (key == name)
            return card.data();
    return nullptr;
}

void Widget::storeCard(const QString &name, WidgetItem *card)
{
    for (auto &[key, stored] : downingWidgets) {
        if (key == name) {
            stored = card;  // keeps the name's place in the queue
            return;
        }
    }
    // A new name goes to the back of the queue.
    downingWidgets.emplace_back(name, card);
}

void Widget::load_downIng_data(const QString &name)
{
    pagemodule::showCards(*this);
    const DownRecordPtr entry = DownProgress.downList.find(name);
    if (!entry || entry->name.isEmpty())
        return;
    const QString objname = entry->name;
    const QString cardName = QStringLiteral("downIng_") + objname;
    // Ended cards rename themselves to "downend_…", so only a still-queued card blocks a second
    // load of the same module.
    if (findChild<QWidget *>(cardName)) {
        kora::consoleLine(QStringLiteral("widget已经存在: ") + cardName);
        return;
    }
    auto *card = new WidgetItem(this, entry);
    card->setObjectName(cardName);
    verticalLayout->addWidget(card);
    storeCard(objname, card);
    // The head is set only once its card is stored, so a start never finds no card.
    if (!isDownName)
        isDownName = objname;
    start_down_item();
}

void Widget::start_down_item()
{
    // A load made while a card runs only queues its card; the next start comes from
    // on_downing_done.
    if (isDownIng || !isDownName || isDownName->isEmpty())
        return;
    // A copy: the report's receivers move the head on while it is delivered.
    const QString head = *isDownName;
    WidgetItem *card = queued(head);
    if (!card) {
        // A head without card (gone meanwhile) is passed over like a cancelled one.
        emit DownProgress.down_error(head);
        return;
    }
    if (card->is_cancel_queue) {
        kora::consoleLine(card->title() + QStringLiteral(" 已取消下载 跳过"));
        emit DownProgress.down_error(head);
        return;
    }
    // Moving the running card to index 0 shows it above the waiting cards.
    verticalLayout->removeWidget(card);
    verticalLayout->insertWidget(0, card);
    isDownIng = true;
    card->start_down_page();
}

void Widget::on_downing_done()
{
    if (isDownName) {
        const QString head = *isDownName;
        std::erase_if(downingWidgets, [&](const auto &entry) { return entry.first == head; });
    }
    isDownIng = false;
    if (!downingWidgets.empty()) {
        // For example, with queue [a, b, c] and a ending, the queue becomes [b, c], b becomes the
        // head and is started.
        isDownName = downingWidgets.front().first;
        start_down_item();
        return;
    }
    // Queue empty: no head is left, and the next load sets one again.
    isDownIng = false;
    isDownName.reset();
    downingWidgets.clear();
}

void Widget::add_waitdown_list(const QString &)
{
}

QStringList Widget::queuedNames() const
{
    QStringList names;
    for (const auto &entry : downingWidgets)
        names << entry.first;
    return names;
}

bool Widget::stopForQuit(std::chrono::milliseconds limit)
{
    // One deadline for every wait: with a limit of 3000 ms, if the first worker takes 2000 ms, all
    // later waits share the remaining 1000 ms.
    const QDeadlineTimer deadline(limit);
    bool allEnded = true;
    for (WidgetItem *card : findChildren<WidgetItem *>()) {
        card->requestQuit();
        if (DownloadThread *worker = card->worker())
            allEnded = worker->wait(deadline) && allEnded;
        if (DownMoveFileThread *install = card->installWorker())
            allEnded = install->wait(deadline) && allEnded;
    }
    return allEnded;
}

}  // namespace myDownIng

#include "moc_Widget.cpp"
