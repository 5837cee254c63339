#pragma once
// Moving and resizing frameless windows. The window system is asked first
// (it moves with the pointer until the button is released); where none
// answers, as under a bare X server, the window follows the pointer itself.
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QWidget>

namespace fluent {

// Starts moving `window` with the pointer, which is at globalPos. While a
// move of our own runs, each further call moves the window to the pointer.
// True when the window system took the move over.
bool startSystemMove(QWidget *window, const QPoint &globalPos);

// Starts resizing `window` at `edges`, the pointer being at globalPos; same
// fallback as startSystemMove.
bool startSystemResize(QWidget *window, Qt::Edges edges, const QPoint &globalPos);

// Makes the left button count as released for the window: a move or resize
// that the window follows itself ends. The window system needs nothing.
void releaseMouseLeftButton(WId windowId);

// The backdrop material of a window; this platform draws none.
void setMicaEffectEnabled(QWidget *window, bool enabled);

// The edges of `rect` within `border` pixels of pos (no edges when outside).
Qt::Edges resizeEdgesAt(const QRect &rect, const QPoint &pos, int border);

// Lets the user resize a frameless window at its edges: shows the resize
// cursors near them and starts a resize on a left press there.
class WindowEdgeResizer : public QObject
{
    Q_OBJECT
public:
    explicit WindowEdgeResizer(QWidget *window, int border = 5);

    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void attach();
    void showCursorFor(Qt::Edges edges);

    QWidget *m_window;
    int m_border;
    bool m_enabled = true;
    bool m_cursorSet = false;
};

}  // namespace fluent
