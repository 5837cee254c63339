#include "module/common/MaskDialog/MaskDialogBase.h"

#include "kit/fluent/DialogMask.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QResizeEvent>

MaskDialogBase::MaskDialogBase(QWidget *parent)
    : QDialog(parent), _hBoxLayout(new QHBoxLayout(this)), windowMask(new QWidget(this))
{
    // No window type among the flags: the dialog becomes a child drawn inside
    // the parent's window.
    setWindowFlags(parent ? Qt::WindowFlags(Qt::FramelessWindowHint) : Qt::Dialog | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    if (parent)
        setGeometry(0, 0, parent->width(), parent->height());
    windowMask->resize(size());
    setMaskColor(QColor(0, 0, 0, 76));
    watchWindow(true);
}

void MaskDialogBase::setMaskColor(const QColor &color)
{
    windowMask->setStyleSheet(fluent::maskStyleSheet(color));
}

void MaskDialogBase::showEvent(QShowEvent *event)
{
    // A dialog shown again after it ended starts watching its window anew.
    if (QWidget *w = coveredWindow()) {
        watchWindow(true);
        resize(w->size());
    }
    fluent::fadeWidget(this, 0, 1, 200, QEasingCurve::InSine);
    QDialog::showEvent(event);
}

void MaskDialogBase::done(int code)
{
    fluent::fadeWidget(this, 1, 0, 100, QEasingCurve::Linear, [this, code] { _onDone(code); });
}

void MaskDialogBase::_onDone(int code)
{
    setGraphicsEffect(nullptr);
    // An ended dialog stays a hidden child of the window; it must not keep
    // taking the window's Escape presses.
    watchWindow(false);
    QDialog::done(code);
}

void MaskDialogBase::resizeEvent(QResizeEvent *event)
{
    windowMask->resize(size());
    QDialog::resizeEvent(event);
}

bool MaskDialogBase::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != coveredWindow())
        return QDialog::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape
        && isVisible()) {
        close();
        return true;
    }
    if (event->type() == QEvent::Resize)
        resize(static_cast<QResizeEvent *>(event)->size());
    return QDialog::eventFilter(watched, event);
}

QWidget *MaskDialogBase::coveredWindow() const
{
    QWidget *w = window();
    return w == this ? nullptr : w;
}

void MaskDialogBase::watchWindow(bool on)
{
    QWidget *w = coveredWindow();
    if (!w)
        return;
    if (on)
        w->installEventFilter(this);
    else
        w->removeEventFilter(this);
}
