#pragma once
#include <QWidget>

namespace fluent {

// A faint 1 px line across the middle; forms fix the thickness.
class HorizontalSeparator : public QWidget
{
    Q_OBJECT
public:
    explicit HorizontalSeparator(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

class VerticalSeparator : public QWidget
{
    Q_OBJECT
public:
    explicit VerticalSeparator(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// The line colour of the theme.
QColor separatorColor();

}  // namespace fluent
