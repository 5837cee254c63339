#pragma once
// The title bar's web-site button: a planet icon and the caption, both in
// the text colour of the theme it is told. It only reports clicks.
#include "kit/titlebar/TitleBarButton.h"

#include <QSvgRenderer>

class KoraUrlButton : public TitleBarButton
{
    Q_OBJECT
public:
    explicit KoraUrlButton(QWidget *parent = nullptr);

    // Dark look exactly for "DARK"; anything else is the light look.
    void toggleTheme(const QString &istheme);
    void updateSvgPath();

    bool isDarkTheme = false;
    QSvgRenderer svg_renderer;
    QString textname;
    QColor textColor;

protected:
    void paintEvent(QPaintEvent *e) override;
};
