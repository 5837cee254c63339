/*
 * Tests the round menu: exec shows the menu and returns at once instead of running its own loop.
 * Actions keep their shortcut, can be triggered afterwards, and can switch between fluent icons
 * and QIcons. The tray menu is drawn in both themes and saved as pictures.
 */
#include "kit/fluent/RoundMenu.h"
#include "kit/fluent/Theme.h"
#include "WidgetTestSupport.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

TEST(RoundMenu, ExecReturnsAtOnceAndTheChosenActionTriggersLater)
{
    fluent::RoundMenu menu;
    auto *copy = new fluent::Action(fluent::FluentIcon::COPY, QStringLiteral("复制"), &menu);
    auto *all = new fluent::Action(fluent::FluentIcon::QUICK_NOTE, QStringLiteral("全选"), &menu);
    all->setShortcut(QKeySequence(QStringLiteral("Ctrl+A")));
    menu.addActions({copy, all});
    QSignalSpy triggered(all, &QAction::triggered);

    QElapsedTimer clock;
    clock.start();
    menu.exec(QPoint(100, 100));
    // exec must come back within a second while the menu stays visible, so it does not block until
    // a choice is made.
    EXPECT_LT(clock.elapsed(), 1000);
    EXPECT_TRUE(menu.isVisible());
    EXPECT_EQ(menu.actions().size(), 2);
    EXPECT_EQ(all->shortcut().toString(), QStringLiteral("Ctrl+A"));

    // Triggering the action directly must count once on the spy.
    all->trigger();
    EXPECT_EQ(triggered.count(), 1);
    // Hides the menu so it does not stay open after the test.
    menu.hide();
}

TEST(RoundMenu, ActionTakesAFluentIconOrAQIconAndCanChangeBoth)
{
    fluent::Action action(QStringLiteral("主题"));
    // An action built from text alone has no icon.
    EXPECT_TRUE(action.icon().isNull());
    action.setIcon(fluent::FluentIcon::QUIET_HOURS);
    EXPECT_FALSE(action.icon().isNull());
    action.setText(QStringLiteral("深色主题"));
    QPixmap square(16, 16);
    square.fill(Qt::red);
    action.setIcon(QIcon(square));
    // The QIcon replaces the fluent icon: the centre pixel of its 16 by 16 pixmap is the red fill.
    EXPECT_EQ(action.icon().pixmap(16, 16).toImage().pixelColor(8, 8), QColor(Qt::red));
    EXPECT_EQ(action.text(), QStringLiteral("深色主题"));
}

TEST(RoundMenu, TrayMenuPicturesInBothThemes)
{
    QImage pictures[2];
    for (auto theme : {fluent::Theme::LIGHT, fluent::Theme::DARK}) {
        fluent::setTheme(theme);
        // A new menu is built for each theme, so each picture is drawn with the theme just set.
        fluent::SystemTrayMenu menu;
        menu.addActions({new fluent::Action(QIcon(QStringLiteral(":/images/ico")), QStringLiteral("显示主界面"), &menu),
                         new fluent::Action(fluent::FluentIcon::QUIET_HOURS, QStringLiteral("深色主题"), &menu),
                         new fluent::Action(fluent::FluentIcon::SETTING, QStringLiteral("设置"), &menu),
                         new fluent::Action(fluent::FluentIcon::POWER_BUTTON, QStringLiteral("重启应用"), &menu),
                         new fluent::Action(QStringLiteral("退出"), &menu)});
        menu.exec(QPoint(50, 50));
        // The short wait lets the menu appear before it is checked and grabbed.
        QTest::qWait(50);
        ASSERT_TRUE(menu.isVisible());
        pictures[theme == fluent::Theme::DARK] =
            widgettest::savePicture(&menu, theme == fluent::Theme::DARK ? "traymenu_dark" : "traymenu_light");
        menu.hide();
    }
    EXPECT_NE(pictures[0], pictures[1]);
    // Puts the global theme back to light for later tests.
    fluent::setTheme(fluent::Theme::LIGHT);
}
