#pragma once
// The base of every view a flyout shows: a rounded box whose fill and border
// follow the theme, asked afresh at every paint.
#include <QColor>
#include <QWidget>

namespace flyout {

class FlyoutViewBase : public QWidget
{
    Q_OBJECT
public:
    explicit FlyoutViewBase(QWidget *parent = nullptr);

    // Views that take extra widgets provide this; the base has no place for
    // them and throws std::logic_error.
    virtual void addWidget(QWidget *widget, int stretch = 0, Qt::Alignment align = Qt::AlignLeft);
    virtual QColor backgroundColor() const;
    virtual QColor borderColor() const;
    // The rounded box the base paints, in the view's coordinates, and its
    // corner radius: all of the view that is opaque.
    QRect faceRect() const { return rect().adjusted(1, 1, -1, -1); }
    static constexpr int kFaceRadius = 8;

protected:
    void paintEvent(QPaintEvent *e) override;
};

}  // namespace flyout
