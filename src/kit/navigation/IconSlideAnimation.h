#pragma once
// The selection animation of a navigation row: its steps are what repaint
// the row after a selection change made by code. The value itself moves
// nothing on screen.
#include <QPropertyAnimation>

class IconSlideAnimation : public QPropertyAnimation
{
    Q_OBJECT
    Q_PROPERTY(qreal offset READ getOffset WRITE setOffset)

public:
    explicit IconSlideAnimation(QObject *parent = nullptr);

    qreal getOffset() const { return _offset; }
    void setOffset(qreal value);

    void slideDown();
    void slideUp();

    int maxOffset = 6;

private:
    qreal _offset = 0;
};
