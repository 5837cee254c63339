/*
 * Shared painting for the self-drawn widgets. faceOf reduces a widget's state to one Face, and
 * each colour function maps a Face to a colour for the light or dark theme. drawFace then paints a
 * rounded fill, a border and an optional stronger lower edge from those colours. Every colour
 * function asks isDarkTheme or themeColor on each call and keeps no state, so a theme change shows
 * at the next repaint.
 */
#include "kit/fluent/Painting.h"

#include "kit/fluent/Theme.h"

#include <QPainter>
#include <QPainterPath>
#include <QWidget>

#include <algorithm>

namespace fluent::paint {

// The checks run in priority order: a disabled widget reports Disabled even while held down or
// hovered, and a held-down one reports Pressed even under the mouse.
Face faceOf(const QWidget *widget, bool down)
{
    if (!widget->isEnabled())
        return Face::Disabled;
    if (down)
        return Face::Pressed;
    if (widget->underMouse())
        return Face::Hover;
    return Face::Normal;
}

qreal clampRadius(const QRectF &rect, qreal radius)
{
    // The radius is capped by half of each side and floored at zero; for a 40 by 10 rect and
    // radius 8 the result is min(8, 20, 5) = 5, so the short ends become half circles.
    return std::max<qreal>(0, std::min({radius, rect.width() / 2, rect.height() / 2}));
}

void drawFace(QPainter *painter, const QRectF &rect, qreal radius, const QColor &fill, const QColor &border,
              const QColor &bottomBorder)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // A border is drawn only when its colour is valid and not fully transparent and the rect is
    // over 2 px each way, so tiny rects get just the fill.
    const bool hasBorder = border.isValid() && border.alpha() > 0 && rect.width() > 2 && rect.height() > 2;
    // Insetting by half a pixel centres the 1 px pen on pixels inside the rect, so the stroke is
    // not half cut off at the widget's edge.
    const QRectF r = hasBorder ? rect.adjusted(0.5, 0.5, -0.5, -0.5) : rect;
    // The radius is clamped against the inset rect, the one actually drawn.
    const qreal rr = clampRadius(r, radius);
    painter->setPen(Qt::NoPen);
    painter->setBrush(fill);
    // The fill goes down first without a pen, so the border stroked afterwards lies on top of it.
    painter->drawRoundedRect(r, rr, rr);
    if (hasBorder) {
        painter->setBrush(Qt::NoBrush);
        painter->setPen(QPen(border, 1));
        painter->drawRoundedRect(r, rr, rr);
        if (bottomBorder.isValid() && bottomBorder.alpha() > 0) {
            // a slightly stronger lower edge, as on raised surfaces
            painter->setClipRect(QRectF(rect.left(), rect.bottom() - rr - 1, rect.width(), rr + 1));
            // Under the clip, redrawing the whole outline colours only the band from rr + 1 px
            // above the bottom downward; with rr 4 that is the lowest 5 px, the bottom edge and
            // the lower part of its corners.
            painter->setPen(QPen(bottomBorder, 1));
            painter->drawRoundedRect(r, rr, rr);
        }
    }
    // restore undoes the render hint, pen, brush and clip, so the caller's painter is left as it
    // was.
    painter->restore();
}

QColor standardFill(Face face)
{
    if (isDarkTheme()) {
        // In the dark theme each face is white at a low alpha and so lightens whatever lies below;
        // the light theme uses opaque near-white greys.
        switch (face) {
        case Face::Hover: return QColor(255, 255, 255, 21);
        case Face::Pressed: return QColor(255, 255, 255, 8);
        case Face::Disabled: return QColor(255, 255, 255, 11);
        default: return QColor(255, 255, 255, 15);
        }
    }
    switch (face) {
    case Face::Hover: return QColor(249, 249, 249);
    case Face::Pressed: return QColor(245, 245, 245);
    case Face::Disabled: return QColor(245, 245, 245);
    default: return QColor(254, 254, 254);
    }
}

QColor standardBorder(Face face)
{
    // Disabled faces get a fainter border than the other three faces.
    if (isDarkTheme())
        return face == Face::Disabled ? QColor(255, 255, 255, 10) : QColor(255, 255, 255, 16);
    return face == Face::Disabled ? QColor(0, 0, 0, 15) : QColor(0, 0, 0, 22);
}

QColor standardBottomBorder(Face face)
{
    // Pressed and disabled faces return an invalid colour, which drawFace takes as no lower edge.
    if (face == Face::Disabled || face == Face::Pressed)
        return QColor();
    return isDarkTheme() ? QColor(255, 255, 255, 10) : QColor(0, 0, 0, 45);
}

QColor standardText(Face face)
{
    if (isDarkTheme()) {
        switch (face) {
        case Face::Pressed: return QColor(255, 255, 255, 200);
        case Face::Disabled: return QColor(255, 255, 255, 93);
        default: return QColor(255, 255, 255);
        }
    }
    switch (face) {
    case Face::Pressed: return QColor(0, 0, 0, 158);
    case Face::Disabled: return QColor(0, 0, 0, 92);
    default: return QColor(0, 0, 0);
    }
}

QColor accentFill(Face face)
{
    const QColor accent = themeColor();
    switch (face) {
    // lighter(110) and darker(115) scale the accent's brightness up by 10 % and down to 100/115;
    // the disabled face drops the accent for a neutral translucent colour.
    case Face::Hover: return accent.lighter(110);
    case Face::Pressed: return accent.darker(115);
    case Face::Disabled: return isDarkTheme() ? QColor(255, 255, 255, 40) : QColor(0, 0, 0, 56);
    default: return accent;
    }
}

QColor accentText(Face face)
{
    switch (face) {
    case Face::Pressed: return QColor(255, 255, 255, 200);
    case Face::Disabled: return isDarkTheme() ? QColor(255, 255, 255, 135) : QColor(255, 255, 255);
    default: return QColor(255, 255, 255);
    }
}

QColor transparentFill(Face face)
{
    // c is white in the dark theme and black in the light one, so Hover and Pressed tint toward
    // contrast; Normal and Disabled stay fully transparent.
    const int c = isDarkTheme() ? 255 : 0;
    switch (face) {
    case Face::Hover: return QColor(c, c, c, isDarkTheme() ? 21 : 15);
    case Face::Pressed: return QColor(c, c, c, isDarkTheme() ? 13 : 9);
    default: return QColor(0, 0, 0, 0);
    }
}

QColor linkText(Face face)
{
    // In the dark theme the accent is lightened to 135 % to read on dark backgrounds; Pressed
    // keeps the hue at alpha 190, while Disabled replaces it with the same colour standardText
    // gives disabled text.
    QColor c = isDarkTheme() ? themeColor().lighter(135) : themeColor();
    if (face == Face::Pressed)
        c.setAlpha(190);
    else if (face == Face::Disabled)
        c = isDarkTheme() ? QColor(255, 255, 255, 93) : QColor(0, 0, 0, 92);
    return c;
}

QColor primaryText()
{
    return isDarkTheme() ? QColor(255, 255, 255) : QColor(0, 0, 0);
}

QColor secondaryText()
{
    // Secondary text is the primary colour at reduced alpha.
    return isDarkTheme() ? QColor(255, 255, 255, 150) : QColor(0, 0, 0, 140);
}

}  // namespace fluent::paint
