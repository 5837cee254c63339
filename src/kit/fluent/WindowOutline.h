#pragma once
// Translucent top-level windows (soft shadows, rounded corners, see-through
// parts) rely on the window system to blend them with what lies below. Where
// nothing does (X11 without a compositing manager) their transparent parts
// show black; there the window is cut to its visible outline instead, with a
// window shape that needs no compositing. Asked afresh at every show. The
// window keeps its geometry: shadow margins stay, they are only cut away, so
// placements computed from them still hold.
#include <QObject>
#include <QRectF>
#include <QRegion>

#include <functional>

class QImage;
class QWidget;

namespace fluent {

class WindowOutline : public QObject
{
public:
    // The visible part of the window, in the window's coordinates.
    using Outline = std::function<QRegion()>;

    // Owned by the window.
    WindowOutline(QWidget *window, Outline outline);

    // Cuts anew whenever this widget (one whose place shapes the outline)
    // moves or changes size.
    void follow(QWidget *widget);
    // Cuts anew now, for a change that no event reports.
    void refresh();
    // True while the window is cut to its outline.
    bool isCut() const { return cut_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void apply();

    QWidget *window_;
    Outline outline_;
    QList<QObject *> followed_;
    bool cut_ = false;
    bool masked_ = false;
};

// The pixels of an image that are opaque or nearly so. Only those make a
// good outline: uncomposited, a pixel shows its colour over black.
QRegion opaqueRegion(const QImage &image);
// The pixels that a rounded rectangle painted with antialiasing covers
// whole or nearly so: pass the rectangle as the window paints it.
QRegion roundedRegion(const QRectF &rect, qreal radius);

}  // namespace fluent
