#pragma once
// What the layer's masked dialogs share: a dialog drawn inside its parent's
// window over a widget that dims the whole window, faded in and out.
#include <QColor>
#include <QEasingCurve>
#include <QString>

#include <functional>

class QWidget;

namespace fluent {

// The mask's style sheet: "background: rgba(r, g, b, a)" with 0-255 channels.
QString maskStyleSheet(const QColor &color);

// Fades the whole widget from one opacity to another through a fresh opacity
// effect. The effect is taken off again when the fade ends, unless another
// fade replaced it meanwhile; then `finished` runs. A fade that another fade
// cuts short never calls its `finished`.
void fadeWidget(QWidget *widget, qreal from, qreal to, int msecs, QEasingCurve::Type curve,
                std::function<void()> finished = {});

}  // namespace fluent
