#pragma once
// A picture label that reports a left press at once. The press goes no
// further, so nothing under the label sees it.
#include <QLabel>
#include <QPixmap>

namespace pagedetail {

class CustomPixmapLabel : public QLabel
{
    Q_OBJECT
public:
    explicit CustomPixmapLabel(const QPixmap &pixmap = QPixmap(), QWidget *parent = nullptr);
    CustomPixmapLabel(const QString &picturePath, QWidget *parent);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    void setUp(const QPixmap &pixmap);
};

}  // namespace pagedetail
