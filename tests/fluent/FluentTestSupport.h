#pragma once
// Helpers of the widget-layer tests: rendering widgets offscreen and looking
// for colours in the result.
#include "kit/fluent/Theme.h"

#include <QColor>
#include <QImage>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace fluenttest {

// Every test starts in the light theme with the program's accent colour.
class ThemedTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fluent::setThemeColor(QColor("#8959f4"));
        fluent::setTheme(fluent::Theme::LIGHT);
    }
    void TearDown() override { fluent::setTheme(fluent::Theme::LIGHT); }
};

inline QImage render(QWidget *widget)
{
    widget->ensurePolished();
    if (widget->size().isEmpty())
        widget->adjustSize();
    QImage image(widget->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image.convertToFormat(QImage::Format_ARGB32);
}

inline bool near(const QColor &a, const QColor &b, int tolerance)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
           && std::abs(a.blue() - b.blue()) <= tolerance;
}

// Opaque-enough pixels of the colour (ignoring antialiased edges).
inline int countColor(const QImage &image, const QColor &color, int tolerance = 24)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (pixel.alpha() >= 200 && near(pixel, color, tolerance))
                ++count;
        }
    return count;
}

}  // namespace fluenttest
