#pragma once
// Rounded cards that paint their own surface and border in the theme.
#include <QColor>
#include <QFrame>

class QPropertyAnimation;

namespace fluent {

class SimpleCardWidget : public QFrame
{
    Q_OBJECT
    Q_PROPERTY(QColor backgroundColor READ backgroundColor WRITE setBackgroundColor)
    Q_PROPERTY(int borderRadius READ borderRadius WRITE setBorderRadius)

public:
    explicit SimpleCardWidget(QWidget *parent = nullptr);

    // The colour painted now (it may be mid-animation).
    QColor backgroundColor() const;
    void setBackgroundColor(const QColor &color);
    int borderRadius() const { return m_radius; }
    void setBorderRadius(int radius);

    // The animation of the surface colour (hover feedback of subclasses).
    QPropertyAnimation *backgroundColorAnimation() const { return m_colorAnimation; }
    // Ends the hover and press feedback of the surface colour for good: the
    // card rests at its theme's surface and still follows theme changes.
    // Calling it twice is harmless.
    void stopHoverFeedback();

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

    // The surface colour the card rests at, and when hovered or pressed.
    virtual QColor normalBackgroundColor() const;
    virtual QColor hoverBackgroundColor() const;
    virtual QColor pressedBackgroundColor() const;
    void animateBackgroundTo(const QColor &color);
    void onThemeChanged();

private:
    QColor m_color;
    int m_radius = 5;
    bool m_hoverFeedback = true;
    QPropertyAnimation *m_colorAnimation;
};

// A card that lifts slightly and brightens while hovered.
class ElevatedCardWidget : public SimpleCardWidget
{
    Q_OBJECT
public:
    explicit ElevatedCardWidget(QWidget *parent = nullptr);

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    QColor hoverBackgroundColor() const override;
    QColor pressedBackgroundColor() const override;

private:
    void lift(bool up);

    QPropertyAnimation *m_positionAnimation;
    QPoint m_restingPos;
    bool m_lifted = false;
    bool m_lifting = false;
};

}  // namespace fluent
