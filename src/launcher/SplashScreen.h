#pragma once
// The launcher's splash: the logo alone, with its own transparency, centred
// on the primary screen, above other windows and never taking the focus.
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QWidget>

#include <memory>

namespace launcher {

class SplashScreen : public QWidget {
    Q_OBJECT
public:
    explicit SplashScreen(QImage logo);

    // The splash for the picture at logoPath, placed on the primary screen;
    // nothing when the picture can't be read or there is no screen.
    static std::unique_ptr<SplashScreen> forLogo(const QString &logoPath);

    // Top-left corner that centres a picture of logo's size on the screen;
    // an odd pixel left over falls to the right and bottom.
    static QPoint centredOn(const QRect &screen, const QSize &logo);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage logo_;
};

}  // namespace launcher
