/*
 * Draws the minimise and maximise/restore icons by hand: each paint fills the state's background,
 * then strokes in the state's icon colour. The close button uses a fixed SVG and sets its own
 * hover and pressed colours. The maximise icon is built in device pixels by iconShape and drawn by
 * drawIcon with the painter scaled back by the device pixel ratio, so its edges land on whole
 * pixels.
 */
#include "kit/titlebar/WindowButtons.h"

#include <QPainter>
#include <QPen>

namespace {

// The window buttons draw one device pixel wide, whatever the scale.
void useIconPen(QPainter &painter, const QColor &color)
{
    painter.setBrush(Qt::NoBrush);
    QPen pen(color, 1);
    // A cosmetic pen ignores the painter's scale, which drawIcon relies on after scaling by
    // 1/ratio.
    pen.setCosmetic(true);
    painter.setPen(pen);
}

}  // namespace

MinimizeButton::MinimizeButton(QWidget *parent) : TitleBarButton(parent)
{
}

void MinimizeButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const TitleBarButtonColors colors = _getColors();
    paintBackground(painter, colors.background);
    useIconPen(painter, colors.icon);
    painter.drawLine(18, 16, 28, 16);
}

MaximizeButton::MaximizeButton(QWidget *parent) : TitleBarButton(parent)
{
    _isMax = false;
}

void MaximizeButton::setMaxState(bool isMax)
{
    // Only a real change sends the button back to NORMAL.
    if (isMax == _isMax)
        return;
    _isMax = isMax;
    setState(TitleBarButtonState::NORMAL);
}

MaximizeButton::IconShape MaximizeButton::iconShape(qreal r, bool isMax)
{
    // Truncation, not rounding: at ratio 1.5 the unmaximised square is QRect(27, 16, 15, 15).
    const auto t = [](qreal v) { return static_cast<int>(v); };  // toward zero
    IconShape shape;
    if (!isMax) {
        shape.square = QRect(t(18 * r), t(11 * r), t(10 * r), t(10 * r));
        return shape;
    }
    // At ratio 1.5 the front square is (27, 19, 12, 12), with x0 = 30, y0 = 19.5 and dw = 3, so
    // the back outline runs from (30, 19.5) up to (30, 16.5), across to (42, 16.5), down to (42,
    // 28.5) and left to (39, 28.5).
    shape.square = QRect(t(18 * r), t(13 * r), t(8 * r), t(8 * r));
    const int x0 = t(18 * r) + t(2 * r);
    const qreal y0 = 13 * r;
    const int dw = t(2 * r);
    shape.back.moveTo(x0, y0);
    shape.back.lineTo(x0, y0 - dw);
    shape.back.lineTo(x0 + 8 * r, y0 - dw);
    shape.back.lineTo(x0 + 8 * r, y0 - dw + 8 * r);
    shape.back.lineTo(x0 + 8 * r - dw, y0 - dw + 8 * r);
    return shape;
}

void MaximizeButton::drawIcon(QPainter &painter, qreal r, bool isMax)
{
    painter.scale(1 / r, 1 / r);
    const IconShape shape = iconShape(r, isMax);
    painter.drawRect(shape.square);
    if (isMax)
        painter.drawPath(shape.back);
}

void MaximizeButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const TitleBarButtonColors colors = _getColors();
    paintBackground(painter, colors.background);
    useIconPen(painter, colors.icon);
    drawIcon(painter, devicePixelRatioF(), _isMax);
}

CloseButton::CloseButton(QWidget *parent) : SvgTitleBarButton(iconPath(), parent)
{
    setHoverColor(Qt::white);
    setPressedColor(Qt::white);
    setHoverBackgroundColor(QColor(232, 17, 35));
    setPressedBackgroundColor(QColor(241, 112, 122));
}

QString CloseButton::iconPath()
{
    return QStringLiteral(":/titlebar/close.svg");
}

#include "moc_WindowButtons.cpp"
