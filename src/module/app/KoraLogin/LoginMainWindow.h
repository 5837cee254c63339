#pragma once
// The login program's one window: frameless, with its own soft shadow and a
// dark rounded panel on a translucent background, dragged with the left
// button. Hidden until the panel asks for it through the signal bus.
#include "module/app/KoraLogin/LoginWidget.h"

#include <QMainWindow>
#include <QPoint>

#include <optional>

class QVBoxLayout;
namespace fluent {
class WindowOutline;
}

class LoginMainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit LoginMainWindow(const LoginPanelOptions &options = {});
    ~LoginMainWindow() override;

    // Fixes the window's size and centres it on the primary screen.
    void set_resize_windows(int width, int height);
    // Ends the launcher, shows the window and raises it.
    void on_show();
    // As on_show, with square corners from now on.
    void on_hide_radius();
    // Releases the single-instance guard and quits.
    void on_pushButton_close();

    // Alpha of shadow ring i, counted from the inside out.
    static int shadowRingAlpha(int i);
    // Where a window of that size goes on a screen of that size.
    static QPoint centredPosition(const QSize &screen, const QSize &window);
    // The dark panel inside the shadow band.
    QRect panelRect() const;

    int shadow_width = 10;
    int _radius = 10;
    std::optional<QPoint> old_pos;
    QWidget *central_widget = nullptr;
    QVBoxLayout *layout = nullptr;
    LoginWidget *loginWidget = nullptr;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    fluent::WindowOutline *outline_ = nullptr;
};
