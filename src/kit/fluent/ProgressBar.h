#pragma once
#include <QColor>
#include <QProgressBar>
#include <QWidget>

class QVariantAnimation;

namespace fluent {

// A thin bar, 0–100 by default. `val` is the displayed value: a new value
// (setValue) moves it there with a short animation, setVal sets it at once.
class ProgressBar : public QProgressBar
{
    Q_OBJECT
    Q_PROPERTY(float val READ getVal WRITE setVal)

public:
    explicit ProgressBar(QWidget *parent = nullptr);

    float getVal() const { return m_val; }
    void setVal(float value);

    // Colours per theme; invalid colours bring back the defaults.
    void setCustomBarColor(const QColor &light, const QColor &dark);
    void setCustomBackgroundColor(const QColor &light, const QColor &dark);
    QColor barColor() const;
    QColor backgroundColor() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void slideTo(int value);

    float m_val = 0;
    QVariantAnimation *m_animation;
    QColor m_lightBar, m_darkBar, m_lightBackground, m_darkBackground;
};

// A spinning ring for work of unknown length; spins while visible.
class IndeterminateProgressRing : public QWidget
{
    Q_OBJECT
public:
    explicit IndeterminateProgressRing(QWidget *parent = nullptr, bool start = true);

    int strokeWidth() const { return m_strokeWidth; }
    void setStrokeWidth(int width);
    void setCustomBarColor(const QColor &light, const QColor &dark);
    void setCustomBackgroundColor(const QColor &light, const QColor &dark);
    QColor barColor() const;
    QColor backgroundColor() const;

    void start();
    void stop();
    bool isSpinning() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    int m_strokeWidth = 6;
    bool m_autoStart;
    qreal m_phase = 0;
    QVariantAnimation *m_animation;
    QColor m_lightBar, m_darkBar, m_lightBackground, m_darkBackground;
};

}  // namespace fluent
