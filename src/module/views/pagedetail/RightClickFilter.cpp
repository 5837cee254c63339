/*
 * Replaces the context menu of each watched QLabel with one shared copy / select-all menu.
 * eventFilter catches the context-menu event, remembers the label in current_label and shows the
 * menu at the cursor. The two actions then act on that remembered label. Copy forgets the label
 * afterwards; select-all keeps it.
 */
#include "module/views/pagedetail/RightClickFilter.h"

#include "kit/fluent/RoundMenu.h"
#include "module/tools/Messages.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>

namespace pagedetail {

RightClickFilter::RightClickFilter(QObject *parent) : QObject(parent), rightMenu(std::make_unique<fluent::RoundMenu>())
{
    // The actions are parented to the menu, so they are destroyed with it.
    auto *copy = new fluent::Action(fluent::FluentIcon::COPY, QStringLiteral("复制"), rightMenu.get());
    connect(copy, &QAction::triggered, this, &RightClickFilter::copy_text);
    auto *selectAll = new fluent::Action(fluent::FluentIcon::QUICK_NOTE, QStringLiteral("全选"), rightMenu.get());
    selectAll->setShortcut(QKeySequence(QStringLiteral("Ctrl+A")));
    connect(selectAll, &QAction::triggered, this, &RightClickFilter::select_all_text);
    rightMenu->addAction(copy);
    rightMenu->addAction(selectAll);
}

RightClickFilter::~RightClickFilter() = default;

bool RightClickFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ContextMenu) {
        if (auto *label = qobject_cast<QLabel *>(watched)) {
            current_label = label;
            rightMenu->exec(static_cast<QContextMenuEvent *>(event)->globalPos());
            // Returning true keeps the label's own context menu from opening.
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void RightClickFilter::copy_text()
{
    // current_label is a QPointer, so it is null if the label was deleted since the menu opened,
    // or once a copy has run.
    if (!current_label)
        return;
    QString text = current_label->selectedText();
    // With nothing selected, the label's whole text is copied.
    if (text.isEmpty())
        text = current_label->text();
    Messages.copy(text);
    current_label = nullptr;
}

void RightClickFilter::select_all_text()
{
    if (!current_label)
        return;
    // Select-all sends the label a synthetic Ctrl+A key press, so the selection is left to the
    // label's own key handling.
    QKeyEvent selectAll(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier);
    QApplication::sendEvent(current_label, &selectAll);
}

}  // namespace pagedetail

#include "moc_RightClickFilter.cpp"
