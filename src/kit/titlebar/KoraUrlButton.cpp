/*
 * A single colour string, picked by isDarkTheme, drives both the planet icon, built from that
 * colour, and the caption's pen. Painting draws the base class's state background, then the icon
 * on the left and the caption in the space after it.
 */
#include "kit/titlebar/KoraUrlButton.h"

#include "kit/titlebar/TitleBarIcons.h"

#include <QPainter>

KoraUrlButton::KoraUrlButton(QWidget *parent) : TitleBarButton(parent)
{
    isDarkTheme = false;
    textname = QStringLiteral("访问官网");
    updateSvgPath();
    textColor = QColor(QStringLiteral("#515151"));
    setFixedSize(90, 32);
}

void KoraUrlButton::toggleTheme(const QString &istheme)
{
    isDarkTheme = istheme == QLatin1String("DARK");
    updateSvgPath();
    update();
}

void KoraUrlButton::updateSvgPath()
{
    // One colour for both icon and text, so they always change theme together.
    const QString color = isDarkTheme ? QStringLiteral("#e5e5e5") : QStringLiteral("#515151");
    const QString svg = titlebaricons::planetSvg(color);
    textColor = QColor(color);
    svg_renderer.load(svg.toUtf8());
}

void KoraUrlButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintBackground(painter, _getColors().background);

    const qreal margin = 8;
    const qreal w = width();
    const qreal h = height();
    // For the fixed 90x32 size: min(32, 45) - 16 = 16, so the icon is at (8, 8) and 16 px square.
    const qreal iconSize = qMin(h, w / 2) - 2 * margin;
    const QRectF svgRect(margin, (h - iconSize) / 2, iconSize, iconSize);
    if (svg_renderer.isValid())
        svg_renderer.render(&painter, svgRect);

    QFont font(QStringLiteral("Arial"));
    font.setPointSize(10);
    painter.setFont(font);
    painter.setPen(QPen(textColor));
    // The text starts 3 px after the icon: 8 + 16 + 8 - 5 = 27, and it is 90 - 27 - 8 = 55 px
    // wide.
    const qreal textLeft = svgRect.x() + svgRect.width() + margin - 5;
    const QRectF textRect(textLeft, 0, w - textLeft - margin, h);
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, textname);
}

#include "moc_KoraUrlButton.cpp"
