#include "kit/flyout/Flyout.h"

#include "kit/core/Console.h"
#include "kit/fluent/Theme.h"
#include "kit/fluent/WindowOutline.h"

#include <QCloseEvent>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>

namespace flyout {

using kora::consoleLine;

Flyout::Flyout(FlyoutViewBase *view, QWidget *parent, bool isDeleteOnClose)
    : QWidget(parent), view(view), isDeleteOnClose(isDeleteOnClose)
{
    hBoxLayout = new QHBoxLayout(this);
    // The margins are transparent and leave room for the shadow.
    hBoxLayout->setContentsMargins(15, 8, 15, 20);
    hBoxLayout->addWidget(view);
    setShadowEffect();
    setAttribute(Qt::WA_TranslucentBackground);
    // A top-level popup also when it has a parent, which only owns it.
    setWindowFlags(Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
    // Uncomposited, the view's face alone shows, where it stands in the margins.
    auto *outline = new fluent::WindowOutline(this, [this] {
        return fluent::roundedRegion(this->view->faceRect().translated(this->view->pos()),
                                     FlyoutViewBase::kFaceRadius);
    });
    outline->follow(view);
    installEventFilter(this);
    posSizeMap = 100;
}

// The manager goes first: its animations must not outlive their target.
Flyout::~Flyout() = default;

void Flyout::stop_donghua()
{
    if (!aniManager)
        return;
    FlyoutAnimationManager *manager = aniManager.get();
    manager->keepOutOfGroup(manager->slideAni);
    manager->keepOutOfGroup(manager->opacityAni);
    // Qt reports the end of a group only when it stood at its end; then the
    // window goes as well.
    connect(manager->aniGroup, &QAbstractAnimation::finished, this, &Flyout::delayedDelete);
    manager->aniGroup->stop();
    manager->slideAni->stop();
    manager->opacityAni->stop();
}

void Flyout::delayedDelete()
{
    consoleLine(QStringLiteral("动画停止了:") + objectName());
    deleteLater();
}

void Flyout::setPosSizeMap(int v)
{
    posSizeMap = v;
}

bool Flyout::eventFilter(QObject *obj, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        // The window's own coordinates, transparent margins included; presses
        // outside an open popup arrive here as well.
        const int y = static_cast<QMouseEvent *>(event)->position().toPoint().y();
        consoleLine(QStringLiteral("小于%1关闭 鼠标点击位置：%2").arg(posSizeMap).arg(y));
        if (y < posSizeMap) {
            close();
            return true;
        }
    }
    return QWidget::eventFilter(obj, event);
}

void Flyout::setShadowEffect(int blurRadius, const QPoint &offset)
{
    // Decided now: a later theme change keeps this window's shadow.
    const QColor color(0, 0, 0, fluent::isDarkTheme() ? 80 : 30);
    auto *effect = new QGraphicsDropShadowEffect(view);
    effect->setBlurRadius(blurRadius);
    effect->setOffset(offset);
    effect->setColor(color);
    shadowEffect = effect;
    view->setGraphicsEffect(nullptr);
    view->setGraphicsEffect(effect);
}

void Flyout::closeEvent(QCloseEvent *e)
{
    if (isDeleteOnClose)
        deleteLater();
    QWidget::closeEvent(e);
    emit closed();
}

void Flyout::showEvent(QShowEvent *e)
{
    activateWindow();
    QWidget::showEvent(e);
}

void Flyout::exec(const QPoint &pos, FlyoutAnimationType aniType)
{
    aniManager = FlyoutAnimationManager::make(aniType, this);
    show();
    aniManager->exec(pos);
}

void Flyout::fadeOut()
{
    fadeOutAni = new QPropertyAnimation(this, "windowOpacity", this);
    connect(fadeOutAni, &QAbstractAnimation::finished, this, &QWidget::close);
    fadeOutAni->setStartValue(1.0);
    fadeOutAni->setEndValue(0.0);
    fadeOutAni->setDuration(120);
    fadeOutAni->start();
}

}  // namespace flyout

#include "moc_Flyout.cpp"
