#include "kit/titlebar/SvgTitleBarButton.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>

SvgTitleBarButton::SvgTitleBarButton(const QString &iconPath, QWidget *parent) : TitleBarButton(parent)
{
    setIcon(iconPath);
}

void SvgTitleBarButton::setIcon(const QString &iconPath)
{
    // An unreadable or malformed file leaves the document empty; the button
    // then paints its background alone.
    QFile file(iconPath);
    file.open(QIODevice::ReadOnly);
    _svgDom.setContent(file.readAll(), false);
    file.close();
}

void SvgTitleBarButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const TitleBarButtonColors colors = _getColors();
    paintBackground(painter, colors.background);

    // The icon is always opaque: only the colour's name goes into the strokes.
    const QString color = colors.icon.name();
    const QDomNodeList paths = _svgDom.elementsByTagName(QStringLiteral("path"));
    for (int i = 0; i < paths.length(); ++i)
        paths.at(i).toElement().setAttribute(QStringLiteral("stroke"), color);

    QSvgRenderer renderer(_svgDom.toByteArray());
    renderer.render(&painter, QRectF(rect()));
}

#include "moc_SvgTitleBarButton.cpp"
