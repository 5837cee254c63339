/*
 * Builds a frameless, always-on-top splash window exactly the size of the logo and paints the logo
 * into it unchanged. forLogo reads the file and gives up on an unreadable picture or a missing
 * primary screen. Otherwise it centres the window with centredOn.
 */
#include "launcher/SplashScreen.h"

#include "kit/fluent/WindowOutline.h"

#include <QGuiApplication>
#include <QImageReader>
#include <QPainter>
#include <QScreen>

namespace launcher {

SplashScreen::SplashScreen(QImage logo) : QWidget(nullptr), logo_(std::move(logo))
{
    setObjectName(QStringLiteral("SplashScreen"));
    setWindowTitle(QStringLiteral("Transparent Window"));
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint
                   | Qt::WindowDoesNotAcceptFocus);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(logo_.size());
    // Uncomposited, the logo's own opaque part alone shows.
    new fluent::WindowOutline(this, [shape = fluent::opaqueRegion(logo_)] { return shape; });
}

std::unique_ptr<SplashScreen> SplashScreen::forLogo(const QString &logoPath)
{
    QImageReader reader(logoPath);
    QImage logo = reader.read();
    QScreen *screen = QGuiApplication::primaryScreen();
    if (logo.isNull() || !screen)
        return nullptr;
    auto splash = std::make_unique<SplashScreen>(logo.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    splash->move(centredOn(screen->geometry(), logo.size()));
    return splash;
}

// A 1920 by 1080 screen at (0, 0) and a 501 by 301 logo give (709, 389), leaving 710 pixels to the
// right; a logo 2001 wide gives x = -40.
QPoint SplashScreen::centredOn(const QRect &screen, const QSize &logo)
{
    // Integer division truncates toward zero, also for a logo larger than the screen.
    return screen.topLeft() + QPoint((screen.width() - logo.width()) / 2, (screen.height() - logo.height()) / 2);
}

void SplashScreen::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Source replaces the window's pixels with the logo's, alpha included, instead of blending
    // over what was there.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(0, 0, logo_);
}

}  // namespace launcher

#include "moc_SplashScreen.cpp"
