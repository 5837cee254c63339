#pragma once
// Shared drawing of the layer's self-painted widgets (not part of the API).
#include <QColor>
#include <QRectF>

class QPainter;
class QWidget;

namespace fluent::paint {

enum class Face { Normal, Hover, Pressed, Disabled };

Face faceOf(const QWidget *widget, bool down);

// Corner radius no larger than half the shorter side.
qreal clampRadius(const QRectF &rect, qreal radius);

// A rounded face with a 1 px border; a transparent border is skipped.
void drawFace(QPainter *painter, const QRectF &rect, qreal radius, const QColor &fill, const QColor &border,
              const QColor &bottomBorder = QColor());

// The standard (non-accent) button face and text.
QColor standardFill(Face face);
QColor standardBorder(Face face);
QColor standardBottomBorder(Face face);
QColor standardText(Face face);

// The accent face: lighter on hover, darker when pressed.
QColor accentFill(Face face);
QColor accentText(Face face);

// The face of transparent buttons: nothing until hovered.
QColor transparentFill(Face face);

// Accent-coloured text readable on the theme's background.
QColor linkText(Face face);

// Text colours of the theme.
QColor primaryText();
QColor secondaryText();

}  // namespace fluent::paint
