#pragma once
// Answers the modal dialogs a test opens, from the event loop while their
// exec() runs, and records what they showed. A dialog is answered once: the
// mark it gets keeps every answerer off it while it fades out.
#include "kit/fluent/MessageBox.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <deque>
#include <functional>

namespace testenv {

// A dialog's title and text as the user sees them; a dialog without a text
// gives its object name.
struct SeenDialog {
    QString title;
    QString text;
};

inline SeenDialog seenIn(QDialog *dialog)
{
    if (auto *box = qobject_cast<QMessageBox *>(dialog))
        return {box->windowTitle(), box->text()};
    if (auto *question = qobject_cast<fluent::MessageBox *>(dialog))
        return {question->titleLabel->text(), question->contentLabel->text()};
    return {dialog->windowTitle(), dialog->objectName()};
}

// Ends the dialog as its confirm or its cancel button does.
inline void answer(QDialog *dialog, bool yes)
{
    if (auto *box = qobject_cast<QMessageBox *>(dialog)) {
        if (QAbstractButton *button = box->button(yes ? QMessageBox::Ok : QMessageBox::Cancel)) {
            button->click();
            return;
        }
    } else if (auto *question = qobject_cast<fluent::MessageBoxBase *>(dialog)) {
        (yes ? static_cast<QPushButton *>(question->yesButton) : question->cancelButton)->click();
        return;
    }
    yes ? dialog->accept() : dialog->reject();
}

inline constexpr const char *kAnsweredMark = "kora_test_handled";

inline bool isAnswered(const QObject *dialog)
{
    return dialog->property(kAnsweredMark).toBool();
}

inline void markAnswered(QObject *dialog)
{
    dialog->setProperty(kAnsweredMark, true);
}

// The visible, not yet answered dialogs of that kind in `scope` and below, or
// in every window when scope is null.
template <typename D>
QList<D *> openDialogs(QWidget *scope)
{
    QList<D *> found;
    for (QWidget *root : scope ? QWidgetList{scope} : QApplication::topLevelWidgets()) {
        QList<D *> here = root->findChildren<D *>();
        if (auto *self = qobject_cast<D *>(root))
            here.prepend(self);
        for (D *d : here)
            if (d->isVisible() && !isAnswered(d) && !found.contains(d))
                found << d;
    }
    return found;
}

// The first of them, now marked answered; null when none is open.
template <typename D>
D *takeOpenDialog(QWidget *scope)
{
    const QList<D *> open = openDialogs<D>(scope);
    if (open.isEmpty())
        return nullptr;
    markAnswered(open.front());
    return open.front();
}

// Answers every message box that opens in `scope` (every window when null)
// while it lives, with yes or cancel, and records what each showed.
class BoxAnswerer : public QObject {
public:
    explicit BoxAnswerer(QWidget *scope = nullptr, bool yes = true) : scope_(scope), yes_(yes)
    {
        connect(&timer_, &QTimer::timeout, this, [this] { look(); });
        timer_.start(10);
    }

    QList<SeenDialog> seen;
    std::function<void(fluent::MessageBox *)> onOpen;  // once for each box, as it shows
    std::function<bool()> hold;                        // keeps the boxes open while it returns true

    QStringList texts() const
    {
        QStringList all;
        for (const SeenDialog &d : seen)
            all << d.text;
        return all;
    }

private:
    void look()
    {
        for (fluent::MessageBox *box : openDialogs<fluent::MessageBox>(scope_)) {
            if (!recorded_.contains(box)) {
                recorded_ << box;
                seen << seenIn(box);
                if (onOpen)
                    onOpen(box);
            }
            if (hold && hold())
                continue;
            markAnswered(box);
            answer(box, yes_);
        }
    }

    QWidget *scope_;
    bool yes_;
    QTimer timer_;
    QList<QPointer<fluent::MessageBox>> recorded_;
};

// Answers the dialogs that open in `scope` (every window when null), one step
// per dialog, in order. A dialog that opens with no step left is rejected and
// counted, or left alone for the test to handle.
class DialogScript : public QObject {
public:
    using Step = std::function<bool(QWidget *scope)>;  // false: its dialog isn't open yet
    enum class Others { Reject, Leave };

    explicit DialogScript(QWidget *scope = nullptr, Others others = Others::Reject) : scope_(scope), others_(others)
    {
        connect(&timer_, &QTimer::timeout, this, [this] { poll(); });
        timer_.start(10);
    }

    void add(Step step) { steps_.push_back(std::move(step)); }
    bool done() const { return steps_.empty() && running_ == 0; }
    int unexpected = 0;
    QStringList unexpectedTexts;
    QList<SeenDialog> seen;  // what answerNext steps answered

    // The next message box: records its text, presses yes or cancel.
    void box(bool yes, QString *text = nullptr, QString *yesText = nullptr)
    {
        add([=](QWidget *scope) {
            auto *b = takeOpenDialog<fluent::MessageBox>(scope);
            if (!b)
                return false;
            if (text)
                *text = b->contentLabel->text();
            if (yesText)
                *yesText = b->yesButton->text();
            answer(b, yes);
            return true;
        });
    }

    // The next modal dialog of any kind: records it in `seen`, confirms or cancels it.
    void answerNext(bool ok)
    {
        add([this, ok](QWidget *scope) {
            for (QDialog *d : openDialogs<QDialog>(scope)) {
                if (!d->isModal())
                    continue;
                markAnswered(d);
                seen << seenIn(d);
                answer(d, ok);
                return true;
            }
            return false;
        });
    }

private:
    void poll()
    {
        if (scheduled_)
            return;
        if (!steps_.empty()) {
            // Run from a timer of its own: a step that opens a modal dialog
            // must not block this timer, which answers that dialog.
            scheduled_ = true;
            QTimer::singleShot(0, this, [this] {
                scheduled_ = false;
                if (steps_.empty())
                    return;
                Step step = std::move(steps_.front());
                steps_.pop_front();
                ++running_;
                const bool acted = step(scope_);
                --running_;
                if (!acted)
                    steps_.push_front(std::move(step));
            });
            return;
        }
        if (others_ == Others::Leave)
            return;
        for (QDialog *d : openDialogs<QDialog>(scope_)) {
            markAnswered(d);
            if (auto *b = qobject_cast<fluent::MessageBox *>(d))
                unexpectedTexts << b->contentLabel->text();
            ++unexpected;
            d->reject();
        }
    }

    QWidget *scope_;
    Others others_;
    QTimer timer_;
    std::deque<Step> steps_;
    int running_ = 0;
    bool scheduled_ = false;
};

}  // namespace testenv
