/*
 * Checks the navigation push button's hover, press and selection flags, its look in the light and
 * dark themes, the route key error's message, and the router's history of page keys over a
 * QStackedWidget. The button tests drive the widget with synthetic enter and leave events and
 * QTest mouse presses and releases. The picture test changes the global theme and puts it back to
 * light at its end, so later tests start from the light theme.
 */
#include "kit/fluent/NavigationWidget.h"
#include "kit/fluent/RouteKeyError.h"
#include "kit/fluent/Router.h"
#include "kit/fluent/Theme.h"
#include "WidgetTestSupport.h"

#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>

#include <gtest/gtest.h>

using fluent::NavigationPushButton;

namespace {

// Sends an enter event at local point (5, 5), with the global point mapped from it, straight to
// the widget, so hover handling runs without moving the real pointer.
void enter(QWidget *w)
{
    QEnterEvent e(QPointF(5, 5), QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)));
    QApplication::sendEvent(w, &e);
}

// A bare Leave event is enough here, since leaving needs no position.
void leave(QWidget *w)
{
    QEvent e(QEvent::Leave);
    QApplication::sendEvent(w, &e);
}

}  // namespace

TEST(NavigationPushButton, FollowsEnterPressReleaseAndLeave)
{
    // The third argument makes the item selectable, as the selection test below shows by contrast.
    NavigationPushButton button(fluent::FluentIcon::HOME, QStringLiteral("首页"), true);
    button.show();
    QSignalSpy clicked(&button, &fluent::NavigationWidget::clicked);

    enter(&button);
    EXPECT_TRUE(button.isEnter);
    EXPECT_FALSE(button.isPressed);

    // A press alone gives the pressed look but emits no click; the click only comes on release.
    QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_TRUE(button.isPressed);
    EXPECT_EQ(clicked.count(), 0);

    QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_FALSE(button.isPressed);
    ASSERT_EQ(clicked.count(), 1);
    // The clicked signal's first argument is read as a bool and must be true for this button.
    EXPECT_TRUE(clicked.at(0).at(0).toBool());

    // Leaving while still pressed drops the pressed look too.
    QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(10, 10));
    leave(&button);
    EXPECT_FALSE(button.isEnter);
    EXPECT_FALSE(button.isPressed);
    QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(10, 10));  // leave no button held for later tests
}

TEST(NavigationPushButton, OnlySelectableItemsTakeTheSelection)
{
    NavigationPushButton page(fluent::FluentIcon::HOME, QStringLiteral("首页"), true);
    // Built with false, this item ignores setSelected(true) and never takes the selection.
    NavigationPushButton action(fluent::FluentIcon::INFO, QStringLiteral("关于"), false);
    page.setSelected(true);
    action.setSelected(true);
    EXPECT_TRUE(page.isSelected);
    EXPECT_FALSE(action.isSelected);
    page.setSelected(false);
    EXPECT_FALSE(page.isSelected);
    EXPECT_EQ(page.text(), QStringLiteral("首页"));
    // A button built from a FluentIcon keeps it as a fluent icon value, not as a plain QIcon.
    EXPECT_TRUE(page.iconValue().isFluent());
}

TEST(NavigationPushButton, PicturesInBothThemes)
{
    QWidget host;
    host.resize(180, 140);
    NavigationPushButton normal(fluent::FluentIcon::HOME, QStringLiteral("首页"), true, &host);
    NavigationPushButton selected(fluent::FluentIcon::DOWNLOAD, QStringLiteral("已下载"), true, &host);
    NavigationPushButton hovered(fluent::FluentIcon::SETTING, QStringLiteral("设置"), true, &host);
    normal.move(10, 10);
    selected.move(10, 50);
    hovered.move(10, 90);
    selected.setSelected(true);
    // Setting the flag directly gives the hovered look in the picture without sending an event.
    hovered.isEnter = true;
    host.show();
    // Indexed by the bool dark: slot 0 holds the light picture and slot 1 the dark one.
    QImage pictures[2];
    for (auto theme : {fluent::Theme::LIGHT, fluent::Theme::DARK}) {
        const bool dark = theme == fluent::Theme::DARK;
        fluent::setTheme(theme);
        // The host background is fixed for each theme, so the unselected row can be compared with
        // a known colour below.
        host.setStyleSheet(dark ? "background: #202020" : "background: #f3f3f3");
        pictures[dark] = widgettest::savePicture(&host, dark ? "navigation_dark" : "navigation_light");
        // the selected row carries the accent bar at its left edge
        const QPoint bar = selected.geometry().topLeft() + QPoint(1, selected.height() / 2);
        // The pixel one column in from the left edge, halfway down the selected row, must equal
        // the theme's accent colour in both themes.
        EXPECT_EQ(pictures[dark].pixelColor(bar).rgb(), fluent::themeColor().rgb());
        // an unselected row without the pointer has no face of its own
        EXPECT_EQ(pictures[dark].copy(normal.geometry()).convertToFormat(QImage::Format_RGB32).pixelColor(0, 0).rgb(),
                  QColor(dark ? "#202020" : "#f3f3f3").rgb());
    }
    // The two themes must give different pictures.
    EXPECT_NE(pictures[0], pictures[1]);
    // setTheme is global, so the light theme is restored for the tests that follow.
    fluent::setTheme(fluent::Theme::LIGHT);
}

TEST(RouteKeyError, NamesTheKeyInBackquotes)
{
    const fluent::RouteKeyError error(QStringLiteral("help"));
    // what() returns a C string, so STREQ compares its text rather than pointers.
    EXPECT_STREQ(error.what(), "`help` is illegal.");
    EXPECT_EQ(error.routeKey(), QStringLiteral("help"));
}

TEST(Router, RemoveDropsEveryEntryOfTheKeyAndPopReturnsToThePageBefore)
{
    QStackedWidget stack;
    for (const char *name : {"home", "down", "run"}) {
        auto *page = new QWidget(&stack);
        page->setObjectName(QString::fromLatin1(name));
        stack.addWidget(page);
    }
    fluent::Router router;
    QSignalSpy empty(&router, &fluent::Router::emptyChanged);
    router.push(&stack, "home");
    router.push(&stack, "home");  // the same page twice in a row counts once
    router.push(&stack, "down");
    router.push(&stack, "run");
    router.push(&stack, "down");
    // Five pushes give four entries: only the back-to-back repeat of home collapses, and the later
    // repeat of down is kept.
    EXPECT_EQ(router.routeKeys(), QStringList({"home", "down", "run", "down"}));
    // emptyChanged fires once, with false, on the first push; later pushes send no further signal.
    ASSERT_EQ(empty.count(), 1);
    EXPECT_FALSE(empty.at(0).at(0).toBool());

    router.remove("run");  // brings the two "down" entries together
    // Once run goes, the two adjacent down entries merge into one, leaving home and down.
    EXPECT_EQ(router.routeKeys(), QStringList({"home", "down"}));
    // Removing a key that is not in the history changes nothing.
    router.remove("missing");
    EXPECT_EQ(router.routeKeys(), QStringList({"home", "down"}));

    // Index 1 is the down page, which matches the last entry before the pop.
    stack.setCurrentIndex(1);
    // pop returns true and switches the stack to the page of the entry before it, home.
    EXPECT_TRUE(router.pop());
    EXPECT_EQ(stack.currentWidget()->objectName(), QStringLiteral("home"));
    EXPECT_FALSE(router.pop());  // nothing before the first page
    EXPECT_TRUE(router.isEmpty());
    // The second emptyChanged comes when the history becomes empty.
    EXPECT_EQ(empty.count(), 2);
}

TEST(Router, ProgramRouterIsOneObject)
{
    // qrouter hands back the same object on every call.
    EXPECT_EQ(&fluent::qrouter(), &fluent::qrouter());
}
