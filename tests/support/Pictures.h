#pragma once
// Pictures that GUI tests leave for people to look at.
#include "support/TestEnvironment.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include <gtest/gtest.h>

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

}  // namespace testenv
