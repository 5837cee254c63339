#pragma once
// The title bar's theme switch: shows the sun while the dark theme is on and
// the moon in the light theme. It only reports clicks; the window tells it the
// theme through toggleTheme.
#include "kit/titlebar/TitleBarButton.h"

#include <QRectF>
#include <QSvgRenderer>

class KoraThemeButton : public TitleBarButton
{
    Q_OBJECT
public:
    explicit KoraThemeButton(QWidget *parent = nullptr);

    // Dark look exactly for "DARK"; anything else is the light look.
    void toggleTheme(const QString &istheme);
    void updateSvgPath();

    // The largest rectangle of the aspect ratio (width / height) centred in
    // the container.
    static QRectF get_aspect_fit_rect(const QRectF &container_rect, qreal aspect_ratio);

    bool isDarkTheme = false;
    QSvgRenderer svg_renderer;

protected:
    void paintEvent(QPaintEvent *e) override;
};
