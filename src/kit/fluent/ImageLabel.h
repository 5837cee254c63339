#pragma once
#include <QImage>
#include <QLabel>
#include <QPixmap>

namespace fluent {

// A picture with rounded corners, sized to the picture until told otherwise.
class ImageLabel : public QLabel
{
    Q_OBJECT
public:
    explicit ImageLabel(QWidget *parent = nullptr);
    explicit ImageLabel(const QString &path, QWidget *parent = nullptr);
    explicit ImageLabel(const QImage &image, QWidget *parent = nullptr);
    explicit ImageLabel(const QPixmap &pixmap, QWidget *parent = nullptr);

    // A file path, QImage or QPixmap; an unreadable file or a null picture
    // leaves the label empty. Resizes the label to the picture.
    void setImage(const QString &path);
    void setImage(const QImage &image);
    void setImage(const QPixmap &pixmap);
    void setPixmap(const QPixmap &pixmap) { setImage(pixmap); }
    const QImage &image() const { return m_image; }
    bool isNull() const { return m_image.isNull(); }

    void setBorderRadius(int topLeft, int topRight, int bottomLeft, int bottomRight);
    int topLeftRadius() const { return m_radius[0]; }
    int topRightRadius() const { return m_radius[1]; }
    int bottomLeftRadius() const { return m_radius[2]; }
    int bottomRightRadius() const { return m_radius[3]; }

    // Resizes the label to the width (height), keeping the picture's
    // aspect; an empty picture is left alone.
    void scaledToWidth(int width);
    void scaledToHeight(int height);
    void setScaledSize(const QSize &size);

    QSize sizeHint() const override;

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QImage m_image;
    int m_radius[4] = {0, 0, 0, 0};
};

// The picture cut to its middle square and clipped to a circle.
class AvatarWidget : public ImageLabel
{
    Q_OBJECT
public:
    explicit AvatarWidget(QWidget *parent = nullptr);
    explicit AvatarWidget(const QString &path, QWidget *parent = nullptr);

    // Fixes the widget at twice the radius square.
    void setRadius(int radius);
    int radius() const { return m_radius; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_radius = 48;
};

}  // namespace fluent
