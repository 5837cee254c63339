/*
 * Single-line and multi-line inputs styled by one sheet template, filled per theme and handed to
 * setThemedStyleSheet as a light and a dark variant. While a widget has focus it paints an accent
 * line over its bottom border after the base class has drawn. The text edit also repaints on every
 * focus change so that the line appears and disappears.
 */
#include "kit/fluent/LineEdit.h"

#include "kit/fluent/Font.h"
#include "kit/fluent/StyleSheet.h"
#include "kit/fluent/Theme.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

namespace fluent {

namespace {

// `type` fills each %1 selector, so one set of rules serves both classes. The nine arguments fill
// %1 to %9 in order, which puts the selection colour last in %9. On focus the bottom border takes
// the plain border colour %4, and the painted accent line stands in for the darker bottom edge.
QString inputSheet(const QString &type, bool dark)
{
    const QString text = dark ? "rgb(255, 255, 255)" : "rgb(0, 0, 0)";
    const QString fill = dark ? "rgba(255, 255, 255, 0.0605)" : "rgba(255, 255, 255, 0.7)";
    const QString hover = dark ? "rgba(255, 255, 255, 0.0837)" : "rgba(249, 249, 249, 0.5)";
    const QString focus = dark ? "rgb(31, 31, 31)" : "rgb(255, 255, 255)";
    const QString border = dark ? "rgba(255, 255, 255, 0.053)" : "rgba(0, 0, 0, 0.073)";
    const QString bottom = dark ? "rgba(255, 255, 255, 0.5442)" : "rgba(0, 0, 0, 0.446)";
    const QString disabledText = dark ? "rgba(255, 255, 255, 0.36)" : "rgba(0, 0, 0, 0.36)";
    const QString selection = dark ? "rgba(255, 255, 255, 0.25)" : "rgba(0, 0, 0, 0.18)";
    return QStringLiteral(
               "%1 { color: %2; background-color: %3; border: 1px solid %4; border-bottom: 1px solid %5;"
               " border-radius: 5px; padding: 0px 10px; selection-background-color: %9;"
               " font-family: \"Segoe UI\", \"Microsoft YaHei\", \"PingFang SC\"; font-size: 14px; }"
               "%1:hover { background-color: %6; }"
               "%1:focus { background-color: %7; border-bottom: 1px solid %4; }"
               "%1:disabled { color: %8; background-color: %3; border: 1px solid %4; }")
        .arg(type, text, fill, border, bottom, hover, focus, disabledText, selection);
}

// A 2 px accent line along the bottom, inside the rounded corners.
void paintFocusLine(QWidget *widget, QPainter *painter)
{
    const QRectF r = widget->rect();
    QPainterPath clip;
    clip.addRoundedRect(r, 5, 5);
    QPainterPath line;
    // A 2 px strip on the bottom rows; for the 33 px line edit it covers y 31 to 33.
    line.addRect(QRectF(r.left(), r.height() - 2, r.width(), 2));
    painter->setRenderHint(QPainter::Antialiasing);
    // Intersecting the strip with the 5 px rounded rectangle curves its ends along the corners
    // instead of letting it cross them.
    painter->fillPath(clip.intersected(line), themeColor());
}

}  // namespace

LineEdit::LineEdit(QWidget *parent) : QLineEdit(parent)
{
    setThemedStyleSheet(this, inputSheet("QLineEdit", false), inputSheet("QLineEdit", true));
    fluent::setFont(this, 14);
    // The fixed height 33 matches the focus line's placement at the bottom.
    setFixedHeight(33);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    setClearButtonEnabled(false);
}

void LineEdit::paintEvent(QPaintEvent *event)
{
    QLineEdit::paintEvent(event);
    // Without focus the widget looks exactly as its sheet draws it.
    if (!hasFocus())
        return;
    QPainter painter(this);
    paintFocusLine(this, &painter);
}

TextEdit::TextEdit(QWidget *parent) : QTextEdit(parent)
{
    setThemedStyleSheet(this, inputSheet("QTextEdit", false), inputSheet("QTextEdit", true));
    fluent::setFont(this, 14);
}

bool TextEdit::event(QEvent *event)
{
    // Letting the base paint first puts the accent line on top of the frame and border.
    const bool handled = QTextEdit::event(event);
    // The frame is painted here, the text in the viewport.
    if (event->type() == QEvent::Paint && hasFocus()) {
        QPainter painter(this);
        paintFocusLine(this, &painter);
    }
    return handled;
}

void TextEdit::focusInEvent(QFocusEvent *event)
{
    QTextEdit::focusInEvent(event);
    // Repaints the frame so the line drawn in event() appears now that focus has arrived.
    update();
}

void TextEdit::focusOutEvent(QFocusEvent *event)
{
    QTextEdit::focusOutEvent(event);
    // The same repaint removes the line once focus is gone.
    update();
}

}  // namespace fluent

#include "moc_LineEdit.cpp"
