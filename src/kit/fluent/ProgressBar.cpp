/*
 * ProgressBar paints a thin bar whose shown value m_val trails the QProgressBar value: each value
 * change starts a 150 ms animation from wherever m_val is, and paintEvent draws from m_val rather
 * than value(). IndeterminateProgressRing paints an arc whose angle and length come from a looping
 * 0–1 phase, and runs that loop only while shown and not stopped. Both take optional per-theme
 * colours and fall back to defaults when the colour for the current theme is invalid.
 */
#include "kit/fluent/ProgressBar.h"

#include "kit/fluent/Theme.h"

#include <QPainter>
#include <QVariantAnimation>

#include <cmath>

namespace fluent {

namespace {

QColor pick(const QColor &light, const QColor &dark, const QColor &fallback)
{
    // Only the current theme's colour is checked; a valid light colour does not stand in for an
    // invalid dark one.
    const QColor chosen = isDarkTheme() ? dark : light;
    return chosen.isValid() ? chosen : fallback;
}

QColor defaultBarColor()
{
    return isDarkTheme() ? themeColor().lighter(120) : themeColor();
}

}  // namespace

ProgressBar::ProgressBar(QWidget *parent) : QProgressBar(parent), m_animation(new QVariantAnimation(this))
{
    setRange(0, 100);
    setValue(0);
    setTextVisible(false);
    setFixedHeight(4);
    m_animation->setDuration(150);
    // The animation writes into m_val, the value paintEvent reads.
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_val = value.toFloat();
        update();
    });
    // however the value is set (also through the base's slot), the bar follows
    connect(this, &QProgressBar::valueChanged, this, &ProgressBar::slideTo);
}

void ProgressBar::setVal(float value)
{
    // Stopping first keeps a running slide from overwriting the value set here.
    m_animation->stop();
    m_val = value;
    update();
}

void ProgressBar::slideTo(int value)
{
    // Starting from the current m_val makes an interrupted slide continue from where the bar is
    // shown instead of jumping.
    m_animation->stop();
    m_animation->setStartValue(m_val);
    m_animation->setEndValue(static_cast<float>(value));
    m_animation->start();
}

void ProgressBar::setCustomBarColor(const QColor &light, const QColor &dark)
{
    m_lightBar = light;
    m_darkBar = dark;
    update();
}

void ProgressBar::setCustomBackgroundColor(const QColor &light, const QColor &dark)
{
    m_lightBackground = light;
    m_darkBackground = dark;
    update();
}

QColor ProgressBar::barColor() const
{
    return pick(m_lightBar, m_darkBar, defaultBarColor());
}

QColor ProgressBar::backgroundColor() const
{
    return pick(m_lightBackground, m_darkBackground, isDarkTheme() ? QColor(255, 255, 255, 60) : QColor(0, 0, 0, 40));
}

QSize ProgressBar::sizeHint() const
{
    return QSize(200, 4);
}

QSize ProgressBar::minimumSizeHint() const
{
    return QSize(8, 1);
}

void ProgressBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (!painter.isActive())
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QRectF r = rect();
    // the track is a hairline through the middle, the bar fills the height
    const qreal track = std::min<qreal>(1, r.height());
    // With the default 4 px height the track is 1 px tall, centred at y 2, with a 0.5 px radius.
    painter.setBrush(backgroundColor());
    painter.drawRoundedRect(QRectF(r.left(), r.center().y() - track / 2, r.width(), track), track / 2, track / 2);
    const int span = maximum() - minimum();
    // An empty or reversed range leaves only the track.
    if (span <= 0)
        return;
    // Example: range 0–100, m_val 25 and width 200 give fraction 0.25 and a 50 px bar; values
    // outside the range clamp to an empty or a full bar.
    const qreal fraction = std::clamp<qreal>((m_val - minimum()) / span, 0, 1);
    if (fraction <= 0)
        return;
    QRectF bar(r.left(), r.top(), r.width() * fraction, r.height());
    // Inverted appearance anchors the bar to the right edge.
    if (invertedAppearance())
        bar.moveRight(r.right());
    QColor color = barColor();
    // A disabled bar keeps its hue at 40 % opacity.
    if (!isEnabled())
        color.setAlphaF(0.4f);
    painter.setBrush(color);
    // Half the height makes the bar's ends semicircles.
    const qreal radius = r.height() / 2;
    painter.drawRoundedRect(bar, radius, radius);
}

IndeterminateProgressRing::IndeterminateProgressRing(QWidget *parent, bool start)
    : QWidget(parent), m_autoStart(start), m_animation(new QVariantAnimation(this))
{
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    m_animation->setDuration(1600);
    // A loop count of -1 repeats forever, so only stop or hiding ends it.
    m_animation->setLoopCount(-1);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_phase = value.toReal();
        update();
    });
    resize(80, 80);
}

void IndeterminateProgressRing::setStrokeWidth(int width)
{
    // Widths under 1 are raised to 1.
    m_strokeWidth = std::max(1, width);
    update();
}

void IndeterminateProgressRing::setCustomBarColor(const QColor &light, const QColor &dark)
{
    m_lightBar = light;
    m_darkBar = dark;
    update();
}

void IndeterminateProgressRing::setCustomBackgroundColor(const QColor &light, const QColor &dark)
{
    m_lightBackground = light;
    m_darkBackground = dark;
    update();
}

QColor IndeterminateProgressRing::barColor() const
{
    return pick(m_lightBar, m_darkBar, defaultBarColor());
}

QColor IndeterminateProgressRing::backgroundColor() const
{
    // The default background is fully transparent, which paintEvent takes as no track circle.
    return pick(m_lightBackground, m_darkBackground, QColor(0, 0, 0, 0));
}

void IndeterminateProgressRing::start()
{
    m_autoStart = true;
    // Marking auto-start first lets a hidden ring begin spinning at its next show.
    if (m_animation->state() != QAbstractAnimation::Running && isVisible())
        m_animation->start();
}

void IndeterminateProgressRing::stop()
{
    // Clearing auto-start keeps showEvent from restarting it.
    m_autoStart = false;
    m_animation->stop();
}

bool IndeterminateProgressRing::isSpinning() const
{
    return m_animation->state() == QAbstractAnimation::Running;
}

QSize IndeterminateProgressRing::sizeHint() const
{
    return QSize(80, 80);
}

void IndeterminateProgressRing::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_autoStart && m_animation->state() != QAbstractAnimation::Running)
        m_animation->start();
}

void IndeterminateProgressRing::hideEvent(QHideEvent *event)
{
    // m_autoStart is left as it is, so a ring hidden while spinning resumes at its next show.
    QWidget::hideEvent(event);
    m_animation->stop();  // nothing to animate while hidden
}

void IndeterminateProgressRing::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (!painter.isActive())
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal side = std::min(width(), height());
    const qreal inset = m_strokeWidth / 2.0;
    // The ring is the centred square inset by half the stroke, so the pen stays inside the widget;
    // an 80 by 80 widget with stroke 6 gets the rect (3, 3, 74, 74).
    const QRectF ring((width() - side) / 2 + inset, (height() - side) / 2 + inset, side - m_strokeWidth,
                      side - m_strokeWidth);
    const QColor background = backgroundColor();
    if (background.alpha() > 0) {
        painter.setPen(QPen(background, m_strokeWidth));
        painter.drawEllipse(ring);
    }
    // the arc grows and shrinks while it turns
    const qreal turn = m_phase * 360 * 2;
    // The arc is 30 degrees long at phase 0 and 1 and 240 at phase 0.5, while its start turns two
    // full circles per cycle.
    const qreal span = 30 + 210 * (0.5 - 0.5 * std::cos(m_phase * 2 * M_PI));
    QPen pen(barColor(), m_strokeWidth, Qt::SolidLine, Qt::RoundCap);
    painter.setPen(pen);
    // Qt angles are in sixteenths of a degree, counter-clockwise from 3 o'clock; starting at 90
    // minus turn with a negative span makes the arc run clockwise from 12 o'clock. At phase 0.25
    // the start is at -90, that is 6 o'clock, with a 135 degree span.
    painter.drawArc(ring, qRound((90 - turn) * 16), qRound(-span * 16));
}

}  // namespace fluent

#include "moc_ProgressBar.cpp"
