#pragma once
// Base of every button in a window's title bar: three visual states and an
// icon/background colour pair for each. The colours are Qt properties so the
// window style sheet can set them per theme by class name.
#include <QAbstractButton>
#include <QColor>

enum class TitleBarButtonState { NORMAL = 0, HOVER = 1, PRESSED = 2 };

struct TitleBarButtonColors
{
    QColor icon;
    QColor background;
};

class TitleBarButton : public QAbstractButton
{
    Q_OBJECT
    Q_PROPERTY(QColor normalColor READ getNormalColor WRITE setNormalColor)
    Q_PROPERTY(QColor hoverColor READ getHoverColor WRITE setHoverColor)
    Q_PROPERTY(QColor pressedColor READ getPressedColor WRITE setPressedColor)
    Q_PROPERTY(QColor normalBackgroundColor READ getNormalBackgroundColor WRITE setNormalBackgroundColor)
    Q_PROPERTY(QColor hoverBackgroundColor READ getHoverBackgroundColor WRITE setHoverBackgroundColor)
    Q_PROPERTY(QColor pressedBackgroundColor READ getPressedBackgroundColor WRITE setPressedBackgroundColor)

public:
    explicit TitleBarButton(QWidget *parent = nullptr);

    void setState(TitleBarButtonState state);
    TitleBarButtonState state() const { return _state; }
    bool isPressed() const;

    QColor getNormalColor() const { return _normalColor; }
    QColor getHoverColor() const { return _hoverColor; }
    QColor getPressedColor() const { return _pressedColor; }
    QColor getNormalBackgroundColor() const { return _normalBgColor; }
    QColor getHoverBackgroundColor() const { return _hoverBgColor; }
    QColor getPressedBackgroundColor() const { return _pressedBgColor; }

    void setNormalColor(const QColor &color);
    void setHoverColor(const QColor &color);
    void setPressedColor(const QColor &color);
    void setNormalBackgroundColor(const QColor &color);
    void setHoverBackgroundColor(const QColor &color);
    void setPressedBackgroundColor(const QColor &color);

    // Icon and background colour of the current state.
    TitleBarButtonColors _getColors() const;

protected:
    void enterEvent(QEnterEvent *e) override;
    void leaveEvent(QEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;

    // Fills the whole button with the background colour of the state.
    void paintBackground(QPainter &painter, const QColor &background) const;

private:
    TitleBarButtonState _state = TitleBarButtonState::NORMAL;
    QColor _normalColor;
    QColor _hoverColor;
    QColor _pressedColor;
    QColor _normalBgColor;
    QColor _hoverBgColor;
    QColor _pressedBgColor;
};
