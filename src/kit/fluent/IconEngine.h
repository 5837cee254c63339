#pragma once
// QIcon engine for Fluent icons: renders the SVG when painted, so an icon that
// follows the theme picks the theme up at paint time.
#include "kit/fluent/FluentIcon.h"

#include <QIconEngine>

#include <memory>

namespace fluent {

class FluentIconEngine : public QIconEngine
{
public:
    // theme AUTO: follow the theme in force; an invalid colour: the theme's.
    FluentIconEngine(std::unique_ptr<FluentIconBase> icon, Theme theme, const QColor &color);

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override;
    QIconEngine *clone() const override;
    QString key() const override;
    bool isNull() override { return !m_icon; }

private:
    std::unique_ptr<FluentIconBase> m_icon;
    Theme m_theme;
    QColor m_color;
};

}  // namespace fluent
