// Start size and centring, the stored size, the start tip's place and
// bringing the window to the front.
#include "module/main/mainWidget.h"

#include "module/common/globals/UnexpectedError.h"

#include "module/common/globals/koraglobals.h"
#include "module/common/signals/SignalBus.h"
#include "module/common/utils/RegSetting.h"
#include "module/main/MainParts.h"

#include <QGuiApplication>
#include <QMoveEvent>
#include <QResizeEvent>
#include <QScreen>

namespace {

// Reads an integer setting. A missing entry, or one that does not convert to int, gives the
// fallback instead.
int storedInt(const QString &key, int fallback)
{
    bool ok = false;
    const int value = RegWindowSettings.getValue(key).toInt(&ok);
    return ok ? value : fallback;
}

}  // namespace

void mainWindow::init_size_Window()
{
    int width = storedInt(QStringLiteral("windowWidth"), win_resize.width());
    int height = storedInt(QStringLiteral("windowHeight"), win_resize.height());

    // The location is computed by init_save_filepath only when none is stored, so later starts
    // reuse the first choice; KoraGlobals gets it on every start.
    QVariant location = RegWindowSettings.getValue(QStringLiteral("locationPath"));
    if (!location.isValid()) {
        location = init_save_filepath();
        RegWindowSettings.setValue(QStringLiteral("locationPath"), location);
    }
    KoraGlobals.savefilespath = location.toString();

    // A size stored on a bigger screen would leave the window's edges out of reach.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QSize available = screen->availableGeometry().size();
        // For example, a stored 1920 × 1080 on an available area of 1366 × 728 gives 1366 × 728.
        width = qMin(width, available.width());
        height = qMin(height, available.height());
    }
    setMinimumSize(min_resize);
    set_resize_windows(width, height);
}

void mainWindow::set_resize_windows(int width, int height)
{
    resize(width, height);
    const QList<QScreen *> screens = QGuiApplication::screens();
    if (screens.isEmpty())
        return;
    const QRect screen = screens.first()->geometry();
    // This centres the window using its size after resize: a 1080 × 700 window on a 1920 × 1080
    // screen at (0, 0) moves to (420, 190).
    move(screen.x() + screen.width() / 2 - this->width() / 2, screen.y() + screen.height() / 2 - this->height() / 2);
}

void mainWindow::save_window_size(int width, int height)
{
    RegWindowSettings.setValue(QStringLiteral("windowWidth"), width);
    RegWindowSettings.setValue(QStringLiteral("windowHeight"), height);
    // Pages listen to widthSignal; the home page derives its column count from it.
    emit signalBus.widthSignal(width);
}

void mainWindow::resizeEvent(QResizeEvent *event)
{
    // guarded keeps an exception in this body from crossing the event loop, and the base handler
    // still runs afterwards.
    guarded([&] {
        const QSize size = event->size();
        if (_FloatingToolTip)
            _FloatingToolTip->move(size.width() - _FloatingToolTip->width() - 10, 60);
        KoraGlobals.app_self = this;
        save_window_size(size.width(), size.height());
    });
    fluent::MSFluentWindow::resizeEvent(event);
}

void mainWindow::moveEvent(QMoveEvent *event)
{
    KoraGlobals.app_self = this;
    fluent::MSFluentWindow::moveEvent(event);
}

void mainWindow::showAppRaise()
{
    if (isMinimized())
        showNormal();
    raise();
    show();
    allowClose = false;
}
