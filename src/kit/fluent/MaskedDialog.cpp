#include "kit/fluent/MaskedDialog.h"

#include "kit/fluent/DialogMask.h"

#include <QKeyEvent>
#include <QResizeEvent>

namespace fluent {

MaskedDialog::MaskedDialog(QWidget *parent) : QDialog(parent), windowMask(new QWidget(this))
{
    // Without a window type among the flags the dialog becomes a child drawn
    // inside the parent's window.
    setWindowFlags(parent ? Qt::WindowFlags(Qt::FramelessWindowHint) : Qt::Dialog | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    if (parent)
        setGeometry(0, 0, parent->width(), parent->height());
    windowMask->resize(size());
    setMaskColor(QColor(0, 0, 0, 76));
    watchWindow(true);
}

void MaskedDialog::setMaskColor(const QColor &color)
{
    m_maskColor = color;
    windowMask->setStyleSheet(maskStyleSheet(color));
}

void MaskedDialog::showEvent(QShowEvent *event)
{
    // A dialog shown again after it ended starts watching its window anew.
    if (QWidget *w = coveredWindow()) {
        watchWindow(true);
        resize(w->size());
    }
    fadingChanged(true);
    fadeWidget(this, 0, 1, 200, QEasingCurve::InSine, [this] { fadingChanged(false); });
    QDialog::showEvent(event);
}

void MaskedDialog::done(int code)
{
    fadingChanged(true);
    fadeWidget(this, 1, 0, 100, QEasingCurve::Linear, [this, code] {
        setGraphicsEffect(nullptr);
        fadingChanged(false);
        // An ended dialog stays a hidden child of the window; it must not
        // keep taking the window's Escape presses.
        watchWindow(false);
        QDialog::done(code);
    });
}

void MaskedDialog::resizeEvent(QResizeEvent *event)
{
    windowMask->resize(size());
    QDialog::resizeEvent(event);
}

bool MaskedDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != coveredWindow())
        return QDialog::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape
        && isVisible()) {
        escapePressed();
        return true;
    }
    if (event->type() == QEvent::Resize)
        resize(static_cast<QResizeEvent *>(event)->size());
    return QDialog::eventFilter(watched, event);
}

QWidget *MaskedDialog::coveredWindow() const
{
    QWidget *w = window();
    return w == this ? nullptr : w;
}

void MaskedDialog::watchWindow(bool on)
{
    QWidget *w = coveredWindow();
    if (!w)
        return;
    if (on)
        w->installEventFilter(this);
    else
        w->removeEventFilter(this);
}

}  // namespace fluent

#include "moc_MaskedDialog.cpp"
