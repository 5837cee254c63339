/*
 * Builds the frameless navigation window and keeps its navigation bar, page stack and title bar in
 * step. The constructor lays the bar and the stack side by side below a top margin of
 * kTitleBarHeight and puts the title bar over that margin. addSubInterface adds a page to the
 * stack and a row whose click calls switchTo. Every change of the stack's current page passes
 * through onCurrentInterfaceChanged, which selects the matching row and pushes the page's object
 * name onto the router.
 */
#include "kit/fluent/window/MSFluentWindow.h"

#include "kit/fluent/FramelessHelper.h"
#include "kit/fluent/Router.h"
#include "kit/fluent/Theme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

#include <stdexcept>

namespace fluent {

MSFluentWindow::MSFluentWindow(QWidget *parent) : QWidget(parent)
{
    setWindowFlags(windowFlags() | Qt::Window | Qt::FramelessWindowHint);

    navigationInterface = new NavigationBar(this);
    stackedWidget = new StackedWidget(this);
    stackedWidget->setObjectName(QStringLiteral("stackedWidget"));

    auto *layout = new QHBoxLayout(this);
    layout->setSpacing(0);
    // The top margin leaves the band for the title bar, which is not in the layout; resizeEvent
    // sizes it instead.
    layout->setContentsMargins(0, kTitleBarHeight, 0, 0);
    layout->addWidget(navigationInterface);
    layout->addWidget(stackedWidget, 1);

    // Built last so that it lies over the top margin, above everything.
    titleBar = new MSFluentTitleBar(this);
    titleBar->raise();

    m_resizer = new WindowEdgeResizer(this);

    connect(stackedWidget, &QStackedWidget::currentChanged, this, &MSFluentWindow::onCurrentInterfaceChanged);
    // A theme change repaints, so paintEvent picks the other background colour.
    connect(themeNotifier(), &ThemeNotifier::themeChanged, this, qOverload<>(&QWidget::update));
    resize(1080, 700);
}

NavigationBarPushButton *MSFluentWindow::addSubInterface(QWidget *page, const IconValue &icon, const QString &text,
                                                         const IconValue &selectedIcon,
                                                         NavigationItemPosition position)
{
    if (!page)
        throw std::invalid_argument("the page is null");
    const QString routeKey = page->objectName();
    if (routeKey.isEmpty())
        throw std::invalid_argument("the page has no object name to serve as its route key");
    // The checks all run before anything is added, so a rejected page leaves both the stack and
    // the bar untouched.
    for (const auto &item : navigationInterface->items) {
        if (item.first == routeKey)
            throw std::invalid_argument("another row already uses the page's object name");
    }

    stackedWidget->addWidget(page);
    NavigationBarPushButton *button = navigationInterface->addItem(
        routeKey, icon, text, [this, page] { switchTo(page); }, true, selectedIcon, position);
    // Only the first page is selected here; later pages become current through switchTo, and the
    // stack's change signal then selects their row.
    if (stackedWidget->count() == 1)
        navigationInterface->setCurrentItem(routeKey);
    return button;
}

void MSFluentWindow::switchTo(QWidget *page)
{
    stackedWidget->setCurrentWidget(page);
}

void MSFluentWindow::onCurrentInterfaceChanged(int index)
{
    // An empty stack reports index -1, which gives a null page here.
    QWidget *page = stackedWidget->widget(index);
    if (!page)
        return;
    navigationInterface->setCurrentItem(page->objectName());
    qrouter().push(stackedWidget, page->objectName());
}

void MSFluentWindow::setMicaEffectEnabled(bool enabled)
{
    m_micaEnabled = enabled;
    fluent::setMicaEffectEnabled(this, enabled);
}

QColor MSFluentWindow::backgroundColor() const
{
    return isDarkTheme() ? _darkBackgroundColor : _lightBackgroundColor;
}

void MSFluentWindow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(backgroundColor());
    painter.drawRect(rect());

    // The page area sits on a faint panel with a rounded top-left corner.
    const bool dark = isDarkTheme();
    // The half-pixel shift puts the one-pixel border on pixel centres, so antialiasing keeps it
    // sharp.
    const QRectF panel = QRectF(stackedWidget->geometry()).adjusted(0.5, 0.5, 0, 0);
    const qreal radius = 8;
    QPainterPath border;
    // The border runs from just past the right edge along the top, round the 8 px arc and down the
    // left side; the fill copies it and closes along the bottom and right, so only the top and
    // left edges get a line.
    border.moveTo(panel.right() + 1, panel.top());
    border.lineTo(panel.left() + radius, panel.top());
    border.arcTo(QRectF(panel.left(), panel.top(), 2 * radius, 2 * radius), 90, 90);
    border.lineTo(panel.left(), panel.bottom() + 1);
    QPainterPath fill = border;
    fill.lineTo(panel.right() + 1, panel.bottom() + 1);
    fill.closeSubpath();
    painter.setBrush(dark ? QColor(255, 255, 255, 9) : QColor(255, 255, 255, 128));
    painter.drawPath(fill);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(dark ? QColor(0, 0, 0, 46) : QColor(0, 0, 0, 17));
    painter.drawPath(border);
}

void MSFluentWindow::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    // The title bar follows the window width here; its height stays the one it set for itself.
    titleBar->setGeometry(0, 0, width(), titleBar->height());
}

}  // namespace fluent

#include "moc_MSFluentWindow.cpp"
