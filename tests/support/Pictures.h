#pragma once
// Pictures that GUI tests leave for people to look at.
#include "support/TestEnvironment.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace testenv {

// Saves the picture as <test output>/<folder>/<name>.png.
inline void savePicture(const QImage &picture, const QString &folder, const QString &name)
{
    const QString file = outputFolder(folder) + u'/' + name + QStringLiteral(".png");
    EXPECT_TRUE(picture.save(file)) << file.toStdString();
}

// The widget drawn over a plain colour: a transparent page as its window shows it.
inline QImage drawnOver(QWidget *widget, const QColor &background)
{
    QImage picture(widget->size(), QImage::Format_ARGB32);
    picture.fill(background);
    QPainter painter(&picture);
    widget->render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    return picture;
}

// Contrast ratio of two opaque colours as the web's accessibility guidelines
// define it: 1 (same luminance) to 21 (black on white).
inline double contrastRatio(const QColor &a, const QColor &b)
{
    const auto luminance = [](const QColor &c) {
        const auto linear = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// How well text stands out in an area of a picture: the commonest colour
// there is taken as the ground, and the pixel most unlike it as the ink.
inline double textContrast(const QImage &picture, const QRect &area)
{
    QHash<QRgb, int> counts;
    const QRect inside = area & picture.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            ++counts[picture.pixel(x, y) | 0xff000000u];
    QRgb ground = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            ground = it.key();
        }
    double best = 1.0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        best = std::max(best, contrastRatio(QColor(ground), QColor(it.key())));
    return best;
}

}  // namespace testenv
