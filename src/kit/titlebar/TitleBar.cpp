/*
 * TitleBarBase builds the five buttons, wires minimise, maximise and close to its window, and
 * watches that window's state changes to keep the maximise button in step. Moving the window
 * starts from mouseMoveEvent, gated by canDrag; a double click toggles maximise through the same
 * slot as the button. TitleBar lays the buttons out at the right behind a stretch, and
 * StandardTitleBar adds icon and title labels before that stretch.
 */
#include "kit/titlebar/TitleBar.h"

#include "kit/fluent/FramelessHelper.h"

#include <QEvent>
#include <QMouseEvent>

namespace {

// The search is recursive, so buttons nested anywhere under the bar, including ones added later,
// are counted.
QList<TitleBarButton *> titleBarButtons(const QWidget *bar)
{
    return bar->findChildren<TitleBarButton *>(Qt::FindChildrenRecursively);
}

}  // namespace

TitleBarBase::TitleBarBase(QWidget *parent) : QWidget(parent)
{
    KoraUrlBtn = new KoraUrlButton(this);
    KoraThemeBtn = new KoraThemeButton(this);
    minBtn = new MinimizeButton(this);
    closeBtn = new CloseButton(this);
    maxBtn = new MaximizeButton(this);
    _isDoubleClickEnabled = true;

    resize(200, 32);
    setFixedHeight(32);

    // The window is resolved here once; reparenting the bar later does not rebind these
    // connections or the filter.
    QWidget *win = window();
    connect(minBtn, &QAbstractButton::clicked, win, &QWidget::showMinimized);
    connect(maxBtn, &QAbstractButton::clicked, this, &TitleBarBase::__toggleMaxState);
    connect(closeBtn, &QAbstractButton::clicked, win, &QWidget::close);
    // The filter is what lets eventFilter see the window's WindowStateChange events.
    win->installEventFilter(this);
}

void TitleBarBase::setDoubleClickEnabled(bool isEnabled)
{
    _isDoubleClickEnabled = isEnabled;
}

bool TitleBarBase::canDrag(const QPoint &pos) const
{
    return _isDragRegion(pos) && !_hasButtonPressed();
}

bool TitleBarBase::_isDragRegion(const QPoint &pos) const
{
    // The buttons are taken to sit together at the right end; only their
    // total visible width counts.
    int buttonsWidth = 0;
    for (const TitleBarButton *button : titleBarButtons(this)) {
        if (button->isVisible())
            buttonsWidth += button->width();
    }
    // Both ends are exclusive: a bar 800 px wide with 300 px of visible buttons drags for x from 1
    // to 499.
    return 0 < pos.x() && pos.x() < width() - buttonsWidth;
}

bool TitleBarBase::_hasButtonPressed() const
{
    for (const TitleBarButton *button : titleBarButtons(this)) {
        if (button->isPressed())
            return true;
    }
    return false;
}

void TitleBarBase::__toggleMaxState()
{
    if (window()->isMaximized())
        window()->showNormal();
    else
        window()->showMaximized();
    // The left-button release is sent through the window kit after every toggle, whether it came
    // from the button or a double click.
    sendMouseRelease(window()->winId());
}

bool TitleBarBase::eventFilter(QObject *obj, QEvent *e)
{
    if (obj == window() && e->type() == QEvent::WindowStateChange) {
        maxBtn->setMaxState(window()->isMaximized());
        // Returning false lets the state change still reach the window.
        return false;
    }
    return QWidget::eventFilter(obj, e);
}

void TitleBarBase::mouseDoubleClickEvent(QMouseEvent *event)
{
    // With double click turned off, the event is dropped, not passed on.
    if (event->button() != Qt::LeftButton || !_isDoubleClickEnabled)
        return;
    __toggleMaxState();
}

void TitleBarBase::mouseMoveEvent(QMouseEvent *e)
{
    // Which mouse button is held is not checked here; a pressed title-bar button blocks the move
    // through canDrag.
    if (!canDrag(e->position().toPoint()))
        return;
    startWindowMove(window(), e->globalPosition().toPoint());
}

void TitleBarBase::mousePressEvent(QMouseEvent *)
{
    // Accepted and kept: a press on the bar never reaches the window, and a
    // press alone does not start a move.
}

void TitleBarBase::startWindowMove(QWidget *window, const QPoint &globalPos)
{
    fluent::startSystemMove(window, globalPos);
}

void TitleBarBase::sendMouseRelease(WId windowId)
{
    fluent::releaseMouseLeftButton(windowId);
}

TitleBar::TitleBar(QWidget *parent) : TitleBarBase(parent)
{
    hBoxLayout = new QHBoxLayout(this);
    hBoxLayout->setSpacing(0);
    hBoxLayout->setContentsMargins(0, 0, 0, 0);
    hBoxLayout->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
    // The leading stretch pushes every button to the right end, which is the layout
    // _isDragRegion's width sum relies on.
    hBoxLayout->addStretch(1);
    hBoxLayout->addWidget(KoraUrlBtn, 0, Qt::AlignRight | Qt::AlignTop);
    hBoxLayout->addWidget(KoraThemeBtn, 0, Qt::AlignRight | Qt::AlignTop);
    hBoxLayout->addWidget(minBtn, 0, Qt::AlignRight);
    hBoxLayout->addWidget(maxBtn, 0, Qt::AlignRight);
    hBoxLayout->addWidget(closeBtn, 0, Qt::AlignRight);
}

StandardTitleBar::StandardTitleBar(QWidget *parent) : TitleBar(parent)
{
    iconLabel = new QLabel(this);
    iconLabel->setFixedSize(20, 20);
    // Spacing goes in at 0, the icon at 1 and the title at 2, all ahead of the stretch and the
    // buttons.
    hBoxLayout->insertSpacing(0, 10);
    hBoxLayout->insertWidget(1, iconLabel, 0, Qt::AlignLeft);
    connect(window(), &QWidget::windowIconChanged, this, &StandardTitleBar::setIcon);

    titleLabel = new QLabel(this);
    hBoxLayout->insertWidget(2, titleLabel, 0, Qt::AlignLeft);
    titleLabel->setStyleSheet(QStringLiteral("QLabel{\n"
                                             "    background: transparent;\n"
                                             "    font: 13px 'Segoe UI';\n"
                                             "    padding: 0 4px\n"
                                             "}"));
    connect(window(), &QWidget::windowTitleChanged, this, &StandardTitleBar::setTitle);
}

void StandardTitleBar::setTitle(const QString &title)
{
    titleLabel->setText(title);
    // Resizes the label to fit the new text.
    titleLabel->adjustSize();
}

void StandardTitleBar::setIcon(const QIcon &icon)
{
    // Scaled to 20x20, the label's fixed size.
    iconLabel->setPixmap(icon.pixmap(20, 20));
}

#include "moc_TitleBar.cpp"
