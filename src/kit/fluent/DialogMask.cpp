#include "kit/fluent/DialogMask.h"

#include <QGraphicsOpacityEffect>
#include <QPointer>
#include <QPropertyAnimation>
#include <QWidget>

namespace fluent {

QString maskStyleSheet(const QColor &color)
{
    return QStringLiteral("background: rgba(%1, %2, %3, %4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(color.alpha());
}

void fadeWidget(QWidget *widget, qreal from, qreal to, int msecs, QEasingCurve::Type curve,
                std::function<void()> finished)
{
    auto *effect = new QGraphicsOpacityEffect(widget);
    effect->setOpacity(from);
    widget->setGraphicsEffect(effect);  // deletes the effect of an earlier fade
    // The animation belongs to the effect: replacing the effect ends the fade.
    auto *animation = new QPropertyAnimation(effect, "opacity", effect);
    animation->setStartValue(from);
    animation->setEndValue(to);
    animation->setDuration(msecs);
    animation->setEasingCurve(curve);
    QPointer<QWidget> target(widget);
    QPointer<QGraphicsOpacityEffect> current(effect);
    // Queued: taking the effect off deletes the animation that is signalling.
    QObject::connect(animation, &QPropertyAnimation::finished, widget,
                     [target, current, done = std::move(finished)] {
                         if (!target || !current || target->graphicsEffect() != current)
                             return;
                         target->setGraphicsEffect(nullptr);
                         if (done)
                             done();
                     },
                     Qt::QueuedConnection);
    animation->start();
}

}  // namespace fluent
