/*
 * Builds the login window: a fixed 430×460 frameless window, centred, with a 10-pixel shadow band
 * painted around a dark rounded panel that holds the LoginWidget. The window stays hidden until
 * the signal bus sends show_main or hide_radius, and both of these end the launcher before showing
 * it. Dragging is done by hand: a left press stores the global pointer position in old_pos, each
 * move shifts the window by the difference, and release clears it. On Wayland a system move takes
 * over when it starts.
 */
#include "module/app/KoraLogin/LoginMainWindow.h"

#include "kit/fluent/WindowOutline.h"
#include "module/app/KoraLogin/LoginGlobals.h"
#include "module/app/KoraLogin/LoginStartup.h"
#include "module/app/KoraLogin/QwidgetSignalBus.h"

#include <QApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <cmath>

LoginMainWindow::LoginMainWindow(const LoginPanelOptions &options) : QMainWindow(nullptr)
{
    set_resize_windows(430, 460);
    setWindowTitle(QStringLiteral("柯拉AI启动器"));
    setWindowIcon(QIcon(QStringLiteral(":/images/static/app.ico")));
    setWindowFlags(Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    // Uncomposited, the shadow band would be black: the panel alone shows.
    outline_ = new fluent::WindowOutline(this, [this] { return fluent::roundedRegion(panelRect(), _radius); });
    shadow_width = 10;
    // An empty old_pos makes mouse moves without a prior left press do nothing.
    old_pos.reset();
    // Connected before the panel exists: its construction may already ask.
    connect(&mainQwidgetSignal, &QwidgetSignalBus::show_main, this, &LoginMainWindow::on_show);
    connect(&mainQwidgetSignal, &QwidgetSignalBus::hide_radius, this, &LoginMainWindow::on_hide_radius);
    _radius = 10;
    central_widget = new QWidget(this);
    setCentralWidget(central_widget);
    layout = new QVBoxLayout(central_widget);
    // Margins equal to the shadow band keep the content inside the panel that panelRect describes.
    layout->setContentsMargins(shadow_width, shadow_width, shadow_width, shadow_width);
    loginWidget = new LoginWidget(this, options);
    connect(loginWidget->pushButton_min, &QPushButton::clicked, this, &QWidget::showMinimized);
    connect(loginWidget->pushButton_close, &QPushButton::clicked, this, &LoginMainWindow::on_pushButton_close);
}

LoginMainWindow::~LoginMainWindow() = default;

int LoginMainWindow::shadowRingAlpha(int i)
{
    // Alpha falls with the square root of the ring index: i=0 gives 100, i=1 gives 60, i=4 gives
    // 20, i=6 gives 2, and i=7 gives a negative value clamped to 0, so rings 7 to 9 are invisible.
    return std::max(static_cast<int>(100 - std::sqrt(double(i)) * 40), 0);
}

QPoint LoginMainWindow::centredPosition(const QSize &screen, const QSize &window)
{
    // Each half floored on its own, as whole pixels.
    auto floorHalf = [](int v) { return static_cast<int>(std::floor(v / 2.0)); };
    // For a 1920×1080 screen and a 430×460 window this gives (960-215, 540-230) = (745, 310); with
    // an odd width of 1366 the half is 683.
    return {floorHalf(screen.width()) - floorHalf(window.width()),
            floorHalf(screen.height()) - floorHalf(window.height())};
}

QRect LoginMainWindow::panelRect() const
{
    // For 430×460 with a 10-pixel band this is the rectangle (10, 10, 410, 440).
    return {shadow_width, shadow_width, width() - 2 * shadow_width, height() - 2 * shadow_width};
}

void LoginMainWindow::set_resize_windows(int width, int height)
{
    resize(width, height);
    // The fixed size stops the frameless window from being resized.
    setFixedSize(width, height);
    const QList<QScreen *> screens = QGuiApplication::screens();
    // Without any screen the window stays where Qt puts it.
    if (screens.isEmpty())
        return;
    // The position comes from the screen's size alone, measured from the origin.
    move(centredPosition(screens.first()->size(), size()));
}

void LoginMainWindow::on_show()
{
    // The launcher is ended each time the window is shown, not only the first time.
    kill_process();
    show();
    raise();
}

void LoginMainWindow::on_hide_radius()
{
    // A radius of 0 squares both the shadow rings and the panel, and refresh rebuilds the outline
    // region from the new value.
    _radius = 0;
    outline_->refresh();
    update();
    on_show();
}

void LoginMainWindow::on_pushButton_close()
{
    // The single-instance guard is released before the event loop is told to quit.
    kora::login::releaseSingleInstance();
    QApplication::quit();
}

void LoginMainWindow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor colour(0, 0, 0);
    // No brush is set yet, so each ring is only an outline; ring i sits shadow_width-i pixels in,
    // so ring 0 lies on the panel edge and ring 9 is outermost.
    for (int i = 0; i < shadow_width; ++i) {
        colour.setAlpha(shadowRingAlpha(i));
        painter.setPen(colour);
        const int d = shadow_width - i;
        painter.drawRoundedRect(d, d, width() - 2 * d, height() - 2 * d, _radius, _radius);
    }
    // The brush is set only after the loop, so only the panel is filled; its pen is still ring 9's
    // colour with alpha 0, so the panel has no visible border.
    painter.setBrush(QColor(32, 32, 32));
    painter.drawRoundedRect(panelRect(), _radius, _radius);
}

void LoginMainWindow::mousePressEvent(QMouseEvent *event)
{
    // Only the left button starts a drag.
    if (event->button() != Qt::LeftButton)
        return;
    // Where the window system ignores moves made by the client (Wayland), it
    // moves the window itself.
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")) && windowHandle()
        && windowHandle()->startSystemMove())
        return;
    // When no system move took over, the manual drag starts from this global position.
    old_pos = event->globalPosition().toPoint();
}

void LoginMainWindow::mouseMoveEvent(QMouseEvent *event)
{
    if (!old_pos)
        return;
    const QPoint now = event->globalPosition().toPoint();
    const QPoint delta = now - *old_pos;
    // The window moves by the pointer's movement since the last event, and old_pos then advances
    // so the steps do not add up twice.
    move(x() + delta.x(), y() + delta.y());
    old_pos = now;
    update();
}

void LoginMainWindow::mouseReleaseEvent(QMouseEvent *)
{
    // Clearing the position ends the drag until the next left press.
    old_pos.reset();
}

#include "moc_LoginMainWindow.cpp"
