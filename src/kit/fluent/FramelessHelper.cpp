/*
 * Moves and resizes frameless windows. start first asks the native window for a system move or
 * resize; if that is refused, a PointerTracker made a child of the top-level window filters every
 * application mouse event and applies the pointer's offset from the press to the starting position
 * or geometry until no button is held. A window has at most one tracker, found again by its object
 * name. WindowEdgeResizer filters the native window's mouse events, shows a resize cursor within
 * `border` pixels of an edge and starts a resize on a left press there.
 */
#include "kit/fluent/FramelessHelper.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QWindow>

namespace fluent {

namespace {

// trackerOf finds a live tracker by this name; finish clears it so a tracker waiting for deletion
// is not found.
const char *const kTrackerName = "fluentPointerTracker";

// Moves or resizes its window with the pointer until no mouse button is held
// (a drag may be made with any button; a tracker left behind would make the
// next drag jump).
class PointerTracker : public QObject
{
public:
    PointerTracker(QWidget *window, Qt::Edges edges, const QPoint &globalPos)
        : QObject(window), m_window(window), m_edges(edges), m_start(globalPos),
          m_startGeometry(window->geometry()), m_startFramePos(window->pos())
    {
        setObjectName(QString::fromLatin1(kTrackerName));
        // An application-wide filter keeps seeing moves after the pointer leaves the window.
        qApp->installEventFilter(this);
    }

    void follow(const QPoint &globalPos)
    {
        // The offset is taken from the press, not the previous move, so dropped events do not add
        // up to drift.
        const QPoint delta = globalPos - m_start;
        // No edges means a move, which uses pos() because move() takes frame coordinates; resizing
        // works on geometry().
        if (m_edges == Qt::Edges()) {
            m_window->move(m_startFramePos + delta);
            return;
        }
        QRect g = m_startGeometry;
        const QSize min = m_window->minimumSize();
        const QSize max = m_window->maximumSize();
        if (m_edges & Qt::LeftEdge)
            g.setLeft(qBound(g.right() - max.width() + 1, g.left() + delta.x(), g.right() - min.width() + 1));
        if (m_edges & Qt::RightEdge)
            g.setRight(qBound(g.left() + min.width() - 1, g.right() + delta.x(), g.left() + max.width() - 1));
        if (m_edges & Qt::TopEdge)
            g.setTop(qBound(g.bottom() - max.height() + 1, g.top() + delta.y(), g.bottom() - min.height() + 1));
        if (m_edges & Qt::BottomEdge)
            g.setBottom(qBound(g.top() + min.height() - 1, g.bottom() + delta.y(), g.top() + max.height() - 1));
        // Edges combine, so a corner drag changes two sides in one call.
        m_window->setGeometry(g);
    }

    void finish()
    {
        // The filter is removed at once, so no event reaches the tracker after finish, even before
        // deleteLater runs.
        qApp->removeEventFilter(this);
        setObjectName(QString());
        deleteLater();
    }

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::MouseMove) {
            auto *me = static_cast<QMouseEvent *>(event);
            // Moves with no button held are ignored.
            if (me->buttons() != Qt::NoButton)
                follow(me->globalPosition().toPoint());
        } else if (event->type() == QEvent::MouseButtonRelease) {
            // On a release buttons() no longer includes the released button, so the drag ends only
            // when the last button is up.
            if (static_cast<QMouseEvent *>(event)->buttons() == Qt::NoButton)
                finish();
        }
        // Events are only watched, never consumed.
        return false;
    }

private:
    QWidget *m_window;
    Qt::Edges m_edges;
    QPoint m_start;
    QRect m_startGeometry;
    QPoint m_startFramePos;
};

PointerTracker *trackerOf(QWidget *window)
{
    return window->findChild<PointerTracker *>(QString::fromLatin1(kTrackerName), Qt::FindDirectChildrenOnly);
}

bool start(QWidget *window, Qt::Edges edges, const QPoint &globalPos)
{
    if (!window)
        return false;
    // Always works on the top-level window.
    window = window->window();
    // A drag already under way just follows the new position; no second tracker is made.
    if (PointerTracker *tracker = trackerOf(window)) {
        tracker->follow(globalPos);
        return false;
    }
    if (QWindow *handle = window->windowHandle()) {
        // true means the window system runs the drag and no tracker is needed.
        const bool taken = edges == Qt::Edges() ? handle->startSystemMove() : handle->startSystemResize(edges);
        if (taken)
            return true;
    }
    // Owned by the window through its parent; false tells the caller the drag is done by hand.
    new PointerTracker(window, edges, globalPos);
    return false;
}

}  // namespace

bool startSystemMove(QWidget *window, const QPoint &globalPos)
{
    return start(window, Qt::Edges(), globalPos);
}

bool startSystemResize(QWidget *window, Qt::Edges edges, const QPoint &globalPos)
{
    // Empty edges are rejected here because start would treat them as a move.
    if (edges == Qt::Edges())
        return false;
    return start(window, edges, globalPos);
}

void releaseMouseLeftButton(WId windowId)
{
    QWidget *window = QWidget::find(windowId);
    if (!window)
        return;
    // Ends only a hand-run drag; a drag the window system runs is not affected.
    if (PointerTracker *tracker = trackerOf(window->window()))
        tracker->finish();
}

void setMicaEffectEnabled(QWidget *, bool)
{
}

Qt::Edges resizeEdgesAt(const QRect &rect, const QPoint &pos, int border)
{
    Qt::Edges edges;
    // A point outside the rectangle gives no edges.
    if (!rect.contains(pos))
        return edges;
    if (pos.x() < rect.left() + border)
        edges |= Qt::LeftEdge;
    // In a rectangle narrower than two borders a point can match both sides: width 8 (0..7) with
    // border 5, x 4 is below 5 and above 2, so it gets LeftEdge and RightEdge.
    if (pos.x() > rect.right() - border)
        edges |= Qt::RightEdge;
    if (pos.y() < rect.top() + border)
        edges |= Qt::TopEdge;
    if (pos.y() > rect.bottom() - border)
        edges |= Qt::BottomEdge;
    return edges;
}

WindowEdgeResizer::WindowEdgeResizer(QWidget *window, int border)
    : QObject(window), m_window(window), m_border(border)
{
    // Watching the widget too catches WinIdChange and Show, when a native handle appears.
    window->installEventFilter(this);
    // There may be no native handle yet; the Show or WinIdChange filter attaches later.
    attach();
}

void WindowEdgeResizer::attach()
{
    // The native window sees every pointer event, also those over children.
    if (QWindow *handle = m_window->windowHandle())
        handle->installEventFilter(this);
}

void WindowEdgeResizer::showCursorFor(Qt::Edges edges)
{
    Qt::CursorShape shape = Qt::ArrowCursor;
    // Corners take the diagonal cursors; a single side takes a horizontal or vertical one.
    if (edges == (Qt::LeftEdge | Qt::TopEdge) || edges == (Qt::RightEdge | Qt::BottomEdge))
        shape = Qt::SizeFDiagCursor;
    else if (edges == (Qt::RightEdge | Qt::TopEdge) || edges == (Qt::LeftEdge | Qt::BottomEdge))
        shape = Qt::SizeBDiagCursor;
    else if (edges & (Qt::LeftEdge | Qt::RightEdge))
        shape = Qt::SizeHorCursor;
    else if (edges & (Qt::TopEdge | Qt::BottomEdge))
        shape = Qt::SizeVerCursor;
    // The cursor is unset only when this object set it, so moves away from the edges do not clear
    // a cursor set elsewhere.
    if (edges != Qt::Edges()) {
        m_window->setCursor(shape);
        m_cursorSet = true;
    } else if (m_cursorSet) {
        m_window->unsetCursor();
        m_cursorSet = false;
    }
}

bool WindowEdgeResizer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window) {
        // Reattaches when the native window is created or recreated.
        if (event->type() == QEvent::WinIdChange || event->type() == QEvent::Show)
            attach();
        return false;
    }
    // No resizing while maximized or full screen.
    if (!m_enabled || m_window->isMaximized() || m_window->isFullScreen())
        return false;
    if (event->type() != QEvent::MouseMove && event->type() != QEvent::MouseButtonPress)
        return false;
    auto *me = static_cast<QMouseEvent *>(event);
    const Qt::Edges edges = resizeEdgesAt(m_window->rect(), me->position().toPoint(), m_border);
    if (event->type() == QEvent::MouseMove) {
        // The cursor is updated only while no button is held, so it stays fixed during a drag.
        if (me->buttons() == Qt::NoButton)
            showCursorFor(edges);
        return false;
    }
    if (me->button() != Qt::LeftButton || edges == Qt::Edges())
        return false;
    // The press is consumed whether the window system took the resize or a tracker did.
    startSystemResize(m_window, edges, me->globalPosition().toPoint());
    return true;
}

}  // namespace fluent

#include "moc_FramelessHelper.cpp"
