/*
 * Picks the geometry of the screen under the mouse cursor, else of the primary screen, else a
 * fixed 1920 by 1080 rectangle.
 */
#include "kit/fluent/Screen.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

namespace fluent {

QRect getCurrentScreenGeometry(bool available)
{
    QScreen *screen = nullptr;
    // Screens are only queried when a GUI application exists; otherwise the fixed rectangle is
    // returned.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        screen = QGuiApplication::screenAt(QCursor::pos());
        if (!screen)
            screen = QGuiApplication::primaryScreen();
    }
    if (!screen)
        return QRect(0, 0, 1920, 1080);
    return available ? screen->availableGeometry() : screen->geometry();
}

}  // namespace fluent
