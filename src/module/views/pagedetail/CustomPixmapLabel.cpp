/*
 * Both constructors route through setUp, which installs the pixmap only when it is not null and
 * then applies a 285 x 200 maximum, scaling, centring and a pointing cursor.
 */
#include "module/views/pagedetail/CustomPixmapLabel.h"

#include <QMouseEvent>

namespace pagedetail {

CustomPixmapLabel::CustomPixmapLabel(const QPixmap &pixmap, QWidget *parent) : QLabel(parent)
{
    setUp(pixmap);
}

CustomPixmapLabel::CustomPixmapLabel(const QString &picturePath, QWidget *parent) : QLabel(parent)
{
    // An empty path gives a null pixmap without any file lookup, so the label starts with no
    // picture.
    setUp(picturePath.isEmpty() ? QPixmap() : QPixmap(picturePath));
}

void CustomPixmapLabel::setUp(const QPixmap &pixmap)
{
    if (!pixmap.isNull())
        setPixmap(pixmap);
    setMaximumSize(285, 200);
    setCursor(Qt::PointingHandCursor);
    setScaledContents(true);
    setAlignment(Qt::AlignCenter);
}

void CustomPixmapLabel::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        emit clicked();
}

}  // namespace pagedetail

#include "moc_CustomPixmapLabel.cpp"
