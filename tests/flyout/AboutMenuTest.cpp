// The About menu: its entries, the update badge and check, one menu at a
// time, the failures it hands on, its press band and pictures.
#include "MenuTestSupport.h"

#include "kit/fluent/InfoBadge.h"
#include "module/common/signals/SignalBus.h"
#include "module/common/widgets/about/aboutWidget.h"
#include "support/Console.h"
#include "support/InfoBars.h"

#include <QSignalSpy>

#include <functional>
#include <optional>

using namespace menutest;
using about::AboutWidget;
using about::aboutGui;
using testenv::waitUntil;

namespace {

// Fixture for the About menu tests, built on MenuFixture's navigation widget `nav`, its dialog and
// error recorders, and the global app data whose appUpdate section decides the update badge.
class AboutMenuTest : public MenuFixture
{
protected:
    // Each call builds a fresh AboutWidget parented to nav and expects its flyout at once; earlier
    // menus are not deleted here, and ANewMenuReplacesTheOldOnes shows that a later menu disposes
    // of them.
    AboutWidget *open()
    {
        auto *menu = new AboutWidget(nav);
        EXPECT_TRUE(menu->flyout());
        return menu;
    }
    static aboutGui *content(AboutWidget *menu)
    {
        // The cast relies on the flyout's view being a CustomMessageBox; its userWidget is the
        // aboutGui that holds the entries, the about text and the badge.
        return static_cast<about::CustomMessageBox *>(menu->flyout()->view)->userWidget;
    }
    // A null info_badge means no badge was ever built, while a badge that exists but is hidden
    // also counts as not shown, so tests can tell both states apart.
    static bool badgeShown(aboutGui *gui) { return gui->info_badge && gui->info_badge->isVisibleTo(gui); }
    // Returns a reference into the global app data, so assigning through it changes what the next
    // opened menu reads and lets tests see what a click wrote back.
    static Json &appUpdate() { return KoraGlobals.app_data["appUpdate"]; }
};

}  // namespace

TEST_F(AboutMenuTest, OpensBesideTheNavigationWithFiveEntries)
{
    AboutWidget *menu = open();
    about::CustomFlyout *w = menu->flyout();
    EXPECT_EQ(menu->parent(), nav);
    EXPECT_EQ(w->parentWidget(), nav);
    EXPECT_FALSE(w->isDeleteOnClose);
    EXPECT_EQ(w->posSizeMap, 100);
    EXPECT_EQ(w->hBoxLayout->contentsMargins(), QMargins(15, 110, 15, 20));
    ASSERT_TRUE(flyouttest::animationEnded(w));
    EXPECT_TRUE(w->isVisible());
    // The flyout starts 8 px left of the navigation's right edge; for a nav at global x 0 and 200
    // wide it sits at x 192.
    EXPECT_EQ(w->x(), nav->mapToGlobal(QPoint(0, 0)).x() + nav->width() - 8);

    aboutGui *gui = content(menu);
    // Only buttons visible to the content count, in findChildren order, so the expected list fixes
    // both which five entries show and their order.
    QStringList shown;
    for (QAbstractButton *entry : gui->widget->findChildren<QAbstractButton *>())
        if (entry->isVisibleTo(gui))
            shown << entry->text();
    EXPECT_EQ(shown, QStringList({"联系我们", "使用协议", "隐私政策", "检查更新", "设置"}));
    EXPECT_EQ(gui->BodyLabel_4->text(), QString::fromStdString(startupData()["aboutInfo"]["text"]));
    EXPECT_GE(gui->width(), 300);
    EXPECT_FALSE(gui->BodyLabel_4->wordWrap());
}

TEST_F(AboutMenuTest, BadgeFollowsRedWhenTheMenuOpens)
{
    // Truthy red values (true, 1, "1") build a badge; false, 0, an empty string and a missing key
    // build none.
    const std::pair<std::optional<Json>, bool> cases[] = {
        {Json(true), true},  {Json(1), true},  {Json("1"), true},      {Json(false), false},
        {Json(0), false},    {Json(""), false}, {std::nullopt, false},
    };
    for (const auto &[red, shown] : cases) {
        SCOPED_TRACE(red ? red->dump() : "missing");
        // Reset on each pass so a red value from the previous case cannot leak into this one; show
        // stays false throughout.
        appUpdate() = {{"show", false}};
        if (red)
            appUpdate()["red"] = *red;
        AboutWidget *menu = open();
        aboutGui *gui = content(menu);
        // ASSERT ends the case on a mismatch, because the checks below dereference info_badge.
        ASSERT_EQ(bool(gui->info_badge), shown);
        if (shown) {
            EXPECT_TRUE(badgeShown(gui));
            EXPECT_EQ(gui->info_badge->text(), QStringLiteral("1"));
            EXPECT_EQ(gui->info_badge->level(), fluent::InfoLevel::ERROR);
            EXPECT_EQ(gui->info_badge->target(), gui->TransparentTogglePushButton_5);
            EXPECT_EQ(gui->info_badge->parent(), gui);
        }
        // Deleting each menu keeps nav from collecting one menu per case.
        delete menu;
    }
    appUpdate() = Json::object();
    AboutWidget *menu = open();
    EXPECT_FALSE(content(menu)->info_badge);
}

TEST_F(AboutMenuTest, UpdateCheckWithTheBadgeAndNoOffer)
{
    appUpdate() = {{"red", true}, {"show", false}};
    AboutWidget *menu = open();
    aboutGui *gui = content(menu);
    ASSERT_TRUE(badgeShown(gui));
    // Created after the menu opens, so only signals sent by the click are counted.
    QSignalSpy dots(&signalBus, &MainSignalBus::RedDotSignal);
    QTest::mouseClick(gui->TransparentTogglePushButton_5, Qt::LeftButton);

    EXPECT_FALSE(menu->flyout()->isVisible());
    ASSERT_EQ(dots.count(), 1);
    EXPECT_EQ(dots[0][0].toString(), QStringLiteral("nav_about"));
    EXPECT_FALSE(dots[0][1].toBool());
    EXPECT_FALSE(badgeShown(gui));
    EXPECT_EQ(appUpdate()["red"], Json(false));
    EXPECT_EQ(testenv::barTexts(&window), QStringList({"当前已是最新版本！"}));
    EXPECT_EQ(dialogs.unexpected, 0);

    // The check wrote red back as false, so a menu opened afterwards builds no badge at all.
    EXPECT_FALSE(content(open())->info_badge) << "the next menu has no badge";
}

TEST_F(AboutMenuTest, UpdateCheckWithAnOfferRunsTheUpdateDialog)
{
    // With a badge it is cleared first; without one, neither the dot nor red is touched.
    for (const bool red : {true, false}) {
        SCOPED_TRACE(red);
        appUpdate() = {{"red", red}, {"show", true}, {"title", "发现新版本"}, {"desc", "修复了一些问题。"},
                       {"btnname", "立即更新"}, {"exename", "KoraSetup.exe"},
                       {"downurl", "https://example.com/download/KoraSetup.exe"}, {"isauto", false}, {"openurl", ""}};
        AboutWidget *menu = open();
        QSignalSpy dots(&signalBus, &MainSignalBus::RedDotSignal);
        // Queues the answer for the one dialog the click is expected to open.
        dialogs.answerNext(true);
        QTest::mouseClick(content(menu)->TransparentTogglePushButton_5, Qt::LeftButton);
        // The size is asserted before seen[0] is read; clearing seen afterwards keeps the next
        // pass counting only its own dialog.
        ASSERT_EQ(dialogs.seen.size(), 1u);
        EXPECT_EQ(dialogs.seen[0].text, QStringLiteral("UpdateAppWidget"));
        dialogs.seen.clear();
        // Only the badged pass sends a red-dot signal, yet both passes end with red stored as
        // false.
        EXPECT_EQ(dots.count(), red ? 1 : 0);
        EXPECT_EQ(appUpdate()["red"], Json(false));
        EXPECT_FALSE(menu->flyout()->isVisible());
        EXPECT_TRUE(testenv::barTexts(&window).isEmpty());
    }
}

TEST_F(AboutMenuTest, OtherEntriesCloseTheMenuAndLeaveTheBadge)
{
    // red is true so every menu has a badge; the loop checks that entries other than the update
    // check leave both the badge and the stored red untouched.
    appUpdate() = {{"red", true}, {"show", true}};
    QSignalSpy dots(&signalBus, &MainSignalBus::RedDotSignal);
    QSignalSpy pages(&signalBus, &MainSignalBus::showWebUrl);
    struct Entry {
        const char *button;  // the entry's object name
        const char *dialog;  // the dialog it runs, or null
        const char *url;     // the page it asks for, or null
        const char *title;
    };
    // An entry with a dialog must open exactly that dialog; one without must send a single
    // showWebUrl with its url and title.
    const Entry entries[] = {
        {"TransparentTogglePushButton", "ContactusWidget", nullptr, nullptr},
        {"TransparentTogglePushButton_3", nullptr, "https://example.com/pages/terms", "使用协议"},
        {"TransparentTogglePushButton_4", nullptr, "https://example.com/pages/privacy", "隐私政策"},
        {"TransparentTogglePushButton_6", "SettingWidget", nullptr, nullptr},
    };
    for (const Entry &e : entries) {
        SCOPED_TRACE(e.button);
        AboutWidget *menu = open();
        aboutGui *gui = content(menu);
        // The page spy spans the whole loop, so it is cleared per entry; the dot spy is not, and
        // must still read zero after all four entries.
        pages.clear();
        if (e.dialog)
            dialogs.answerNext(true);
        auto *entry = gui->findChild<QAbstractButton *>(QString::fromLatin1(e.button));
        ASSERT_TRUE(entry);
        QTest::mouseClick(entry, Qt::LeftButton);
        EXPECT_FALSE(menu->flyout()->isVisible());
        if (e.dialog) {
            ASSERT_EQ(dialogs.seen.size(), 1u);
            EXPECT_EQ(dialogs.seen[0].text, QString::fromLatin1(e.dialog));
            dialogs.seen.clear();
        } else {
            ASSERT_EQ(pages.count(), 1);
            EXPECT_EQ(pages[0][0].toString(), QString::fromLatin1(e.url));
            EXPECT_EQ(pages[0][1].toString(), QString::fromUtf8(e.title));
        }
        EXPECT_TRUE(badgeShown(gui));
        EXPECT_EQ(appUpdate()["red"], Json(true));
    }
    EXPECT_EQ(dots.count(), 0);
    EXPECT_EQ(dialogs.unexpected, 0);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

TEST_F(AboutMenuTest, ANewMenuReplacesTheOldOnes)
{
    AboutWidget *first = open();
    QPointer<about::CustomFlyout> firstFlyout = first->flyout();
    open();
    EXPECT_FALSE(firstFlyout->isVisible()) << "closed when the next one opens";
    AboutWidget *last = open();
    // Runs pending deferred deletions; without it the replaced flyout would still exist and the
    // QPointer would not yet be null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(firstFlyout);
    EXPECT_EQ(nav->findChildren<AboutWidget *>().size(), 1);
    EXPECT_EQ(nav->findChildren<about::CustomFlyout *>().size(), 1);
    EXPECT_EQ(nav->findChildren<about::CustomMessageBox *>().size(), 1);

    // Stdout is captured to count close messages and restored before the checks so test output
    // reaches the console again.
    testenv::StdoutCapture console;
    QTest::mouseClick(content(last)->TransparentTogglePushButton_3, Qt::LeftButton);
    const QString lines = console.text();
    console.restore();
    EXPECT_FALSE(last->flyout()->isVisible());
    // Exactly one close line means menus that were replaced no longer react to a close request.
    EXPECT_EQ(lines.count(QStringLiteral("正在关闭 CustomFlyout")), 1) << "only the open menu hears the close request";
}

TEST_F(AboutMenuTest, MissingStartupValuesGoToTheErrorHandler)
{
    // Building the content fails: no menu.
    const std::function<void(Json &)> broken[] = {
        [](Json &d) { d["aboutInfo"].erase("text"); },
        [](Json &d) { d["aboutInfo"]["text"] = 42; },
        [](Json &d) { d.erase("aboutInfo"); },
        [](Json &d) { d.erase("appUpdate"); },
    };
    // Each mutation is applied to a fresh copy of startupData, so the broken cases never stack.
    for (const auto &breakIt : broken) {
        KoraGlobals.app_data = startupData();
        breakIt(KoraGlobals.app_data);
        EXPECT_THROW(new AboutWidget(nav), std::exception);
        // After a failed construction nav has no children, so a half-built menu leaves nothing
        // behind.
        EXPECT_TRUE(nav->findChildren<QObject *>().isEmpty());
    }

    // An entry's value is missing: the menu has closed when it fails.
    KoraGlobals.app_data = startupData();
    // Without aboutInfo.terms the menu still builds; only the terms entry fails, and only when it
    // is clicked.
    KoraGlobals.app_data["aboutInfo"].erase("terms");
    AboutWidget *menu = open();
    QTest::mouseClick(content(menu)->TransparentTogglePushButton_3, Qt::LeftButton);
    EXPECT_FALSE(menu->flyout()->isVisible());
    EXPECT_EQ(errors.size(), 1) << errors.join(u'\n').toStdString();

    // Without show the check fails after it has cleared the badge.
    errors.clear();
    // Without show the click first clears the badge (one dot signal, red stored false), then fails
    // with one error and raises no info bar.
    appUpdate() = {{"red", true}};
    menu = open();
    QSignalSpy dots(&signalBus, &MainSignalBus::RedDotSignal);
    QTest::mouseClick(content(menu)->TransparentTogglePushButton_5, Qt::LeftButton);
    EXPECT_EQ(errors.size(), 1);
    EXPECT_EQ(dots.count(), 1);
    EXPECT_EQ(appUpdate()["red"], Json(false));
    EXPECT_TRUE(testenv::barTexts(&window).isEmpty());
}

TEST_F(AboutMenuTest, BandClosesAbove100OnlyNotOnTheBandsLowerPartOrThePanel)
{
    // A press at row 99 closes the flyout; rows 109 and 110, the band's lower part and the first
    // row below the 110 px top margin, do not.
    for (const auto &[y, closes] : {std::pair{99, true}, std::pair{109, false}, std::pair{110, false}}) {
        SCOPED_TRACE(y);
        about::CustomFlyout *w = open()->flyout();
        ASSERT_TRUE(flyouttest::animationEnded(w));
        QTest::mousePress(w, Qt::LeftButton, {}, QPoint(20, y));
        EXPECT_EQ(w->isVisible(), !closes);
        // The release is sent on every pass so the next pass starts with no button held.
        QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(20, y));
    }
}

TEST_F(AboutMenuTest, PicturesOfBothThemes)
{
    // red is true so both pictures include the badge.
    appUpdate() = {{"red", true}, {"show", false}};
    for (const auto &[theme, name] : {std::pair{fluent::Theme::LIGHT, "light"}, std::pair{fluent::Theme::DARK, "dark"}}) {
        fluent::setTheme(theme);
        savePicture(open()->flyout(), QStringLiteral("about-menu-") + QString::fromLatin1(name));
    }
}
