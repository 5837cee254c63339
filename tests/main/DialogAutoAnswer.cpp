/*
 * Reads comma-separated answers from KORA_TEST_DIALOG_ANSWERS and installs an application-wide
 * event filter that handles every dialog's Show event. For each dialog it prints the title and
 * text to standard output, takes the next answer, and queues a click. Answers are used in order;
 * once they run out, every dialog gets "ok".
 */
#include "DialogAutoAnswer.h"

#include "kit/fluent/MessageBox.h"

#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <cstdio>

void DialogAutoAnswer::installFromEnvironment()
{
    if (!qEnvironmentVariableIsSet("KORA_TEST_DIALOG_ANSWERS"))
        return;
    const QStringList answers =
        qEnvironmentVariable("KORA_TEST_DIALOG_ANSWERS").split(QLatin1Char(','), Qt::SkipEmptyParts);
    auto *filter = new DialogAutoAnswer(answers);
    // Parenting the filter to the application ties the filter's lifetime to the application.
    filter->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(filter);
}

DialogAutoAnswer::DialogAutoAnswer(QStringList answers) : answers_(std::move(answers)) {}

QString DialogAutoAnswer::nextAnswer()
{
    // Items are trimmed, so "ok, cancel" works. Any word other than "ok" counts as cancel.
    return answers_.isEmpty() ? QStringLiteral("ok") : answers_.takeFirst().trimmed();
}

bool DialogAutoAnswer::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Show)
        return false;
    auto *dialog = qobject_cast<QDialog *>(watched);
    if (!dialog)
        return false;
    QString text = dialog->objectName();
    if (auto *box = qobject_cast<QMessageBox *>(dialog))
        text = box->text();
    else if (auto *question = qobject_cast<fluent::MessageBox *>(dialog))
        text = question->contentLabel->text();
    // A fluent box with an empty window title is reported by its title label instead.
    const QString title = dialog->windowTitle().isEmpty() && qobject_cast<fluent::MessageBox *>(dialog)
        ? qobject_cast<fluent::MessageBox *>(dialog)->titleLabel->text()
        : dialog->windowTitle();
    std::printf("DIALOG %s | %s\n", title.toUtf8().constData(), text.toUtf8().constData());
    // The flush makes the line reach a reading process at once, even when stdout is a pipe.
    std::fflush(stdout);

    const bool ok = nextAnswer() == QLatin1String("ok");
    QPointer<QDialog> guard(dialog);
    // The click runs after the Show event has been handled. The guard drops it if the dialog is
    // destroyed first.
    QTimer::singleShot(0, dialog, [guard, ok] {
        if (!guard)
            return;
        if (auto *box = qobject_cast<QMessageBox *>(guard.data())) {
            if (QAbstractButton *button = box->button(ok ? QMessageBox::Ok : QMessageBox::Cancel)) {
                button->click();
                return;
            }
        }
        if (auto *question = qobject_cast<fluent::MessageBoxBase *>(guard.data())) {
            (ok ? static_cast<QPushButton *>(question->yesButton) : question->cancelButton)->click();
            return;
        }
        ok ? guard->accept() : guard->reject();
    });
    // Returning false lets the Show event proceed normally.
    return false;
}

#include "moc_DialogAutoAnswer.cpp"
