#pragma once
// The shell of the small vendor dialogs (contact, subscription, feedback, web
// text): the message-box panel without its button row, filled edge to edge by
// one form widget, over a dark mask on the main window. The form asks the
// shell to close through its click_close signal; Escape rejects as well, and
// nothing ever accepts.
#include "kit/fluent/MessageBoxBase.h"
#include "module/common/globals/koraglobals.h"

#include <QColor>
#include <QDialog>
#include <QPointer>
#include <QSize>
#include <QWidget>

// Which window the shell covers.
enum class ShellOver {
    GivenParent,  // the parent the shell is built with
    MainWindow,   // always the main window, whatever parent is given
};

template <typename Form>
class FormDialogShell : public fluent::MessageBoxBase
{
public:
    // The form widget, a child of the shell.
    Form *ui_widget;

    // Rejects the dialog, as the hidden Cancel button would.
    void _close() { reject(); }

protected:
    FormDialogShell(QWidget *parent, ShellOver over, QSize panel)
        : fluent::MessageBoxBase(over == ShellOver::MainWindow ? KoraGlobals.appSelfAs<QWidget>() : parent),
          ui_widget(new Form(this))
    {
        QObject::connect(ui_widget, &Form::click_close, this, [this] { _close(); });
        buttonGroup->hide();
        vBoxLayout->setContentsMargins(0, 0, 0, 0);
        viewLayout->addWidget(ui_widget);
        viewLayout->setContentsMargins(0, 0, 0, 0);
        setMaskColor(QColor(0, 0, 0, 155));
        widget->setFixedSize(panel);
    }
};

// Runs the dialog modally and deletes it once exec has returned (unless its
// window took it along meanwhile).
inline void execAndDelete(QDialog *dialog)
{
    QPointer<QDialog> guard(dialog);
    dialog->exec();
    delete guard.data();
}
