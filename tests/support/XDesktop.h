#pragma once
// The test's own X server as a desktop: a background of a known colour, what
// the screen shows at a point, and a stand-in compositing manager: a second
// client that owns the selection a real one owns, without compositing
// anything. Programs that include this link libxcb.
#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QPixmap>
#include <QPoint>
#include <QScreen>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace testenv::xdesktop {

struct FreeReply {
    void operator()(void *reply) const { std::free(reply); }
};

inline xcb_connection_t *qtConnection()
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// Waits until the server has handled every request sent so far.
inline void sync(xcb_connection_t *connection)
{
    std::unique_ptr<xcb_get_input_focus_reply_t, FreeReply>(
        xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

// Paints the root window of the first screen in that colour (a true-colour
// server, as Xvfb's 24-bit screens are).
inline void setDesktopColour(const QColor &colour)
{
    xcb_connection_t *connection = qtConnection();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const uint32_t pixel = colour.rgb() & 0xffffff;
    xcb_change_window_attributes(connection, root, XCB_CW_BACK_PIXEL, &pixel);
    xcb_clear_area(connection, 0, root, 0, 0, 0, 0);
    sync(connection);
}

// What the screen shows now.
inline QImage screenPicture()
{
    return QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
}

// Nearly black: what an uncomposited window shows where it is transparent.
inline bool isBlack(QRgb pixel)
{
    return qRed(pixel) < 16 && qGreen(pixel) < 16 && qBlue(pixel) < 16;
}

// The pixels along the inside of a window's mask, in the window's
// coordinates: where an outline cut too loosely shows black.
inline QList<QPoint> outlinePixels(const QWidget *window)
{
    QImage inside(window->size(), QImage::Format_Grayscale8);
    inside.fill(0);
    {
        QPainter painter(&inside);
        painter.setClipRegion(window->mask());
        painter.fillRect(inside.rect(), Qt::white);
    }
    auto in = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < inside.width() && y < inside.height() && inside.constScanLine(y)[x] != 0;
    };
    QList<QPoint> outline;
    for (int y = 0; y < inside.height(); ++y)
        for (int x = 0; x < inside.width(); ++x)
            if (in(x, y) && !(in(x - 1, y) && in(x + 1, y) && in(x, y - 1) && in(x, y + 1)))
                outline << QPoint(x, y);
    return outline;
}

// Owns _NET_WM_CM_S0 while it lives, as a running compositing manager does.
class CompositingManagerStandIn
{
public:
    CompositingManagerStandIn() : connection_(xcb_connect(nullptr, nullptr))
    {
        if (xcb_connection_has_error(connection_))
            return;
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        window_ = xcb_generate_id(connection_);
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, root, -1, -1, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        const char name[] = "_NET_WM_CM_S0";
        const std::unique_ptr<xcb_intern_atom_reply_t, FreeReply> atom(xcb_intern_atom_reply(
            connection_, xcb_intern_atom(connection_, 0, sizeof name - 1, name), nullptr));
        if (!atom)
            return;
        atom_ = atom->atom;
        xcb_set_selection_owner(connection_, window_, atom_, XCB_CURRENT_TIME);
        const std::unique_ptr<xcb_get_selection_owner_reply_t, FreeReply> owner(
            xcb_get_selection_owner_reply(connection_, xcb_get_selection_owner(connection_, atom_), nullptr));
        owns_ = owner && owner->owner == window_;
    }

    // Gives the selection up before it goes, so that the server has seen it
    // gone before any other client asks.
    ~CompositingManagerStandIn()
    {
        if (owns_) {
            xcb_set_selection_owner(connection_, XCB_WINDOW_NONE, atom_, XCB_CURRENT_TIME);
            sync(connection_);
        }
        xcb_disconnect(connection_);
    }

    CompositingManagerStandIn(const CompositingManagerStandIn &) = delete;
    CompositingManagerStandIn &operator=(const CompositingManagerStandIn &) = delete;

    bool owns() const { return owns_; }

private:
    xcb_connection_t *connection_;
    xcb_window_t window_ = XCB_WINDOW_NONE;
    xcb_atom_t atom_ = XCB_ATOM_NONE;
    bool owns_ = false;
};

}  // namespace testenv::xdesktop
