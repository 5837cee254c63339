#pragma once
// A title-bar button whose icon is an SVG file; every path's stroke is
// rewritten to the state's icon colour before each paint.
#include "kit/titlebar/TitleBarButton.h"

#include <QDomDocument>

class SvgTitleBarButton : public TitleBarButton
{
    Q_OBJECT
public:
    explicit SvgTitleBarButton(const QString &iconPath, QWidget *parent = nullptr);

    void setIcon(const QString &iconPath);
    const QDomDocument &svgDocument() const { return _svgDom; }

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    QDomDocument _svgDom;
};
