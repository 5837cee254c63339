#pragma once
// The minimise, maximise/restore and close buttons of a title bar. Their
// class names are what the window style sheet selects.
#include "kit/titlebar/SvgTitleBarButton.h"

#include <QPainterPath>
#include <QRect>

class MinimizeButton : public TitleBarButton
{
    Q_OBJECT
public:
    explicit MinimizeButton(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *e) override;
};

class MaximizeButton : public TitleBarButton
{
    Q_OBJECT
public:
    explicit MaximizeButton(QWidget *parent = nullptr);

    void setMaxState(bool isMax);
    bool isMax() const { return _isMax; }

    // The icon in device pixels for a device pixel ratio: one square when
    // not maximised; the front square plus the visible part of the back one
    // when maximised.
    struct IconShape
    {
        QRect square;
        QPainterPath back;  // empty when not maximised
    };
    static IconShape iconShape(qreal ratio, bool isMax);

    // Draws the icon with the painter's current pen, placing it on whole
    // device pixels of a device with the given ratio.
    static void drawIcon(QPainter &painter, qreal ratio, bool isMax);

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    bool _isMax = false;
};

class CloseButton : public SvgTitleBarButton
{
    Q_OBJECT
public:
    explicit CloseButton(QWidget *parent = nullptr);

    // Resource path of the cross icon.
    static QString iconPath();
};
