#pragma once
// The flyout window: a frameless, translucent popup that shows one view with
// a soft shadow, opens beside a target widget or at a screen point with a
// show animation, and closes on a press in the band along its top edge as
// well as the ways any popup closes (a press outside it, Escape).
#include "kit/flyout/FlyoutAnimationManager.h"
#include "kit/flyout/FlyoutAnimationType.h"
#include "kit/flyout/FlyoutView.h"
#include "kit/flyout/FlyoutViewBase.h"

#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <cstddef>
#include <memory>
#include <type_traits>

class QGraphicsDropShadowEffect;
class QHBoxLayout;
class QPropertyAnimation;

namespace flyout {

// Where a flyout opens: beside a widget, at a screen point, or nowhere yet.
class FlyoutTarget
{
public:
    FlyoutTarget() = default;
    FlyoutTarget(std::nullptr_t) {}
    FlyoutTarget(QWidget *widget) : widget_(widget), isWidget_(widget != nullptr) {}
    FlyoutTarget(const QPoint &point) : point_(point), isPoint_(true) {}

    bool isNone() const { return !isWidget_ && !isPoint_; }
    QWidget *widget() const { return widget_; }
    QPoint point() const { return point_; }

private:
    QWidget *widget_ = nullptr;
    QPoint point_;
    bool isWidget_ = false;
    bool isPoint_ = false;
};

class Flyout : public QWidget
{
    Q_OBJECT
public:
    explicit Flyout(FlyoutViewBase *view, QWidget *parent = nullptr, bool isDeleteOnClose = true);
    ~Flyout() override;

    // Stops the show animations where they stand and detaches them from
    // their group; the window keeps its place and opacity.
    void stop_donghua();
    void delayedDelete();
    // Height of the press-to-close band along the top edge, in pixels.
    void setPosSizeMap(int v);
    bool eventFilter(QObject *obj, QEvent *event) override;
    void setShadowEffect(int blurRadius = 35, const QPoint &offset = QPoint(0, 8));
    // Shows the window with pos (screen coordinates) as its wanted top-left
    // corner; throws std::invalid_argument for an unknown type, before showing.
    void exec(const QPoint &pos, FlyoutAnimationType aniType = FlyoutAnimationType::PULL_UP);

    // Builds a flyout of class F (Flyout or a subclass, constructed with view,
    // parent and isDeleteOnClose). Without a target it is returned hidden;
    // otherwise it is shown and opened beside the widget or at the point.
    template <typename F = Flyout>
    static F *make(FlyoutViewBase *view, FlyoutTarget target = {}, QWidget *parent = nullptr,
                   FlyoutAnimationType aniType = FlyoutAnimationType::PULL_UP, bool isDeleteOnClose = true);
    // make with a FlyoutView of these texts, whose close button closes the flyout.
    template <typename F = Flyout>
    static F *create(const QString &title, const QString &content, FlyoutIcon icon = std::nullopt,
                     FlyoutImage image = {}, bool isClosable = false, FlyoutTarget target = {},
                     QWidget *parent = nullptr, FlyoutAnimationType aniType = FlyoutAnimationType::PULL_UP,
                     bool isDeleteOnClose = true);

    // Fades the window out in 120 ms, then closes it.
    void fadeOut();

    FlyoutViewBase *view;  // a child once in the layout
    QHBoxLayout *hBoxLayout;
    std::unique_ptr<FlyoutAnimationManager> aniManager;
    bool isDeleteOnClose;
    int posSizeMap = 100;
    QGraphicsDropShadowEffect *shadowEffect = nullptr;
    QPropertyAnimation *fadeOutAni = nullptr;

signals:
    // At the end of every close, while the window still exists.
    void closed();

protected:
    void closeEvent(QCloseEvent *e) override;
    void showEvent(QShowEvent *e) override;
};

template <typename F>
F *Flyout::make(FlyoutViewBase *view, FlyoutTarget target, QWidget *parent, FlyoutAnimationType aniType,
                bool isDeleteOnClose)
{
    static_assert(std::is_base_of_v<Flyout, F>, "make builds flyouts");
    // Owned by the parent, or by itself once closed with delete-on-close.
    auto *w = new F(view, parent, isDeleteOnClose);
    if (target.isNone())
        return w;
    // Shown first so that its size hint holds.
    w->show();
    QPoint point = target.point();
    if (QWidget *widget = target.widget())
        point = FlyoutAnimationManager::make(aniType, w)->position(widget);
    w->exec(point, aniType);
    return w;
}

template <typename F>
F *Flyout::create(const QString &title, const QString &content, FlyoutIcon icon, FlyoutImage image,
                  bool isClosable, FlyoutTarget target, QWidget *parent, FlyoutAnimationType aniType,
                  bool isDeleteOnClose)
{
    auto *view = new FlyoutView(title, content, std::move(icon), std::move(image), isClosable);
    F *w = make<F>(view, target, parent, aniType, isDeleteOnClose);
    QObject::connect(view, &FlyoutView::closed, w, &QWidget::close);
    return w;
}

}  // namespace flyout
