// The user menu: the nick name and mobile number as they arrive, the avatar,
// its place and band, and the two-step logout that ends the program.
#include "MenuTestSupport.h"

#include "module/common/globals/ProcessEnd.h"
#include "module/common/utils/RegSetting.h"
#include "module/common/widgets/myuser/myuserWidget.h"
#include "modules/ModuleTestSupport.h"
#include "support/Console.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>

#include <optional>

using namespace menutest;
using myuser::CustomFlyoutView;
using testenv::waitUntil;

namespace {

class UserMenuTest : public MenuFixture
{
protected:
    // Opens the menu as the user row does; the flyout it made.
    QPointer<flyout::Flyout> open()
    {
        // Flyouts already under the window are noted first, so the new one can be told apart.
        const QList<flyout::Flyout *> before = window.findChildren<flyout::Flyout *>();
        // A temporary user widget opens the menu and is destroyed at the end of the statement. The
        // flyout it made lives on as a child of window.
        myuser::MyUserWidget(nav, &window);
        for (flyout::Flyout *w : window.findChildren<flyout::Flyout *>())
            if (!before.contains(w))
                return w;
        // No new flyout child means the menu did not open, so the test is marked failed and gets
        // null.
        ADD_FAILURE() << "no flyout";
        return nullptr;
    }
    // The cast relies on the user menu's flyout holding a CustomFlyoutView.
    static CustomFlyoutView *view(flyout::Flyout *w) { return static_cast<CustomFlyoutView *>(w->view); }
};

// One userInfo state: the JSON to store, or nothing to erase it, with the texts the labels must
// end with and how many failure lines the view prints.
struct UserCase {
    const char *name;
    std::optional<Json> userInfo;
    QString nick, mobile;  // as shown
    int failures;          // console lines
};

}  // namespace

TEST_F(UserMenuTest, NickAndMobileShownExactlyAsTheyArrive)
{
    const QString formNick = QStringLiteral("用户昵称");
    const QString formMobile = QStringLiteral("手机号码");
    // formNick and formMobile are the labels' texts when nothing is filled in. A missing or
    // non-text nick leaves both of them, and a missing mobile keeps only the nick; each failure
    // prints one line.
    const UserCase cases[] = {
        {"stars", Json{{"nick", "体验用户"}, {"mobile", "138****0000"}}, "体验用户", "138****0000", 0},
        {"markup and an empty number", Json{{"nick", "<b>粗体</b>"}, {"mobile", ""}}, "<b>粗体</b>", "", 0},
        {"no nick: neither is filled", Json{{"mobile", "13800000000"}}, formNick, formMobile, 1},
        {"no mobile", Json{{"nick", "体验用户"}}, "体验用户", formMobile, 1},
        {"nick not a text", Json{{"nick", 7}, {"mobile", "1"}}, formNick, formMobile, 1},
        {"no userInfo", std::nullopt, formNick, formMobile, 1},
    };
    for (const UserCase &c : cases) {
        SCOPED_TRACE(c.name);
        // The view reads userInfo when it is built, so the data is set or erased first.
        if (c.userInfo)
            KoraGlobals.app_data["userInfo"] = *c.userInfo;
        else
            KoraGlobals.app_data.erase("userInfo");
        testenv::StdoutCapture console;
        CustomFlyoutView v;
        const QString lines = console.text();
        console.restore();
        EXPECT_EQ(lines.count(QStringLiteral("设置用户名出错：")), c.failures) << lines.toStdString();
        EXPECT_EQ(v.StrongBodyLabel->text(), c.nick);
        EXPECT_EQ(v.CaptionLabel->text(), c.mobile);
        // Plain text makes markup such as <b> show as written.
        EXPECT_EQ(v.StrongBodyLabel->textFormat(), Qt::PlainText);
        EXPECT_EQ(v.CaptionLabel->textFormat(), Qt::PlainText);
        // Before any click the logout link shows and its confirm button is hidden.
        EXPECT_TRUE(v.HyperlinkButton->isVisibleTo(&v));
        EXPECT_FALSE(v.PrimaryPushButton->isVisibleTo(&v));
        EXPECT_EQ(v.AvatarWidget->size(), QSize(52, 52));
        EXPECT_FALSE(v.AvatarWidget->isNull());
    }
}

TEST_F(UserMenuTest, PlacedThenGrownDownwardAndLoggedOutInTwoSteps)
{
    QPointer<flyout::Flyout> w = open();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->parentWidget(), &window);
    // The user menu deletes itself on close and uses a band of 120.
    EXPECT_TRUE(w->isDeleteOnClose);
    EXPECT_EQ(w->posSizeMap, 120);
    // Placed with the default top margin; the window then grows 128 px down
    // from the top edge it was given.
    const int top = w->y();
    const int height = w->height();
    ASSERT_TRUE(flyouttest::animationEnded(w));
    // The growth comes after the show ends, so the test waits for it. y stays the same, so only
    // the bottom edge moves.
    EXPECT_TRUE(waitUntil([&] { return w->height() == height + 128; }));
    EXPECT_EQ(w->y(), top);
    EXPECT_EQ(w->view->y(), 136);
    // The left edge sits 8 px inside the navigation column's right edge, in global coordinates.
    EXPECT_EQ(w->x(), nav->mapToGlobal(QPoint(0, 0)).x() + nav->width() - 8);

    CustomFlyoutView *v = view(w);
    // First step: the link gives way to the confirm button.
    QTest::mouseClick(v->HyperlinkButton, Qt::LeftButton);
    EXPECT_FALSE(v->HyperlinkButton->isVisible());
    EXPECT_TRUE(v->PrimaryPushButton->isVisible());

    // Closed before confirming: gone, and the next menu starts over.
    QPointer<CustomFlyoutView> first = v;
    w->close();
    // The menu is delete-on-close, so flushing deferred deletes removes it and its view. The next
    // open builds a fresh view back at the first step.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(w);
    EXPECT_FALSE(first);
    w = open();
    ASSERT_TRUE(w);
    EXPECT_TRUE(view(w)->HyperlinkButton->isVisible());
    EXPECT_FALSE(view(w)->PrimaryPushButton->isVisible());
    w->close();
}

TEST_F(UserMenuTest, BandClosesAbove120)
{
    for (const auto &[y, closes] : {std::pair{119, true}, std::pair{120, false}, std::pair{135, false}}) {
        SCOPED_TRACE(y);
        QPointer<flyout::Flyout> w = open();
        ASSERT_TRUE(flyouttest::animationEnded(w));
        // Waiting until the view reaches y 136 makes sure the growth is done before the press.
        ASSERT_TRUE(waitUntil([&] { return w->view->y() == 136; }));
        // A press at y 119 closes the menu under the band of 120; presses at 120 and 135 do not.
        QTest::mousePress(w, Qt::LeftButton, {}, QPoint(20, y));
        EXPECT_EQ(w->isVisible(), !closes);
        QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(20, y));
        if (w)
            w->close();
    }
}

TEST_F(UserMenuTest, ConfirmedLogoutForgetsTheTokenEndsModulesAndExitsWithZero)
{
    moduletest::setStartGlobals();
    // The start-up data is merged back in after the module globals are set, and app_self is set
    // again.
    KoraGlobals.app_data.update(startupData());
    KoraGlobals.app_self = &window;
    std::vector<int> codes;
    // ScopedProcessEnd hands each exit code to the lambda, so every logout's end is recorded and
    // the test run goes on.
    kora::ScopedProcessEnd end([&](int code) { codes.push_back(code); });
    RegWindowSettings.clearSettings();
    // Keys other than the token, which logout must leave in the store.
    const QString stored[] = {QStringLiteral("mainHwnd"), QStringLiteral("mainTitle"), QStringLiteral("mainPid")};
    for (const QString &key : stored)
        RegWindowSettings.setValue(key, key + QStringLiteral("-value"));

    // No stored token: nothing to remove, the program still ends with 0.
    QPointer<flyout::Flyout> w = open();
    QTest::mouseClick(view(w)->HyperlinkButton, Qt::LeftButton);
    QTest::mouseClick(view(w)->PrimaryPushButton, Qt::LeftButton);
    // Without a stored token, logout still ends with code 0.
    EXPECT_EQ(codes, std::vector<int>({0}));
    w->close();

    // A stored token and a running module.
    RegWindowSettings.setValue(QStringLiteral("token"), QStringLiteral("encrypted-token"));
    const moduletest::InstalledModule module = moduletest::installModule(QStringLiteral("logoutmod"), {QStringLiteral("ignore"), QStringLiteral("hang")});
    QPointer<ProcessExample> runner = moduletest::startModule(module.record);
    ASSERT_TRUE(runner);
    ASSERT_TRUE(waitUntil([&] { return runner->process->state() == QProcess::Running; }));
    // The module's process id is kept to check after logout that the process is gone.
    const qint64 pid = runner->process->processId();

    w = open();
    QTest::mouseClick(view(w)->HyperlinkButton, Qt::LeftButton);
    QTest::mouseClick(view(w)->PrimaryPushButton, Qt::LeftButton);
    EXPECT_EQ(codes, std::vector<int>({0, 0}));
    EXPECT_FALSE(moduletest::processAlive(pid)) << "no module outlives the program";

    // What another program reads from the store now.
    toolRegSetting reader(nullptr, QStringLiteral("WindowSettings"));
    EXPECT_FALSE(reader.getValue(QStringLiteral("token")).isValid());
    for (const QString &key : stored)
        EXPECT_EQ(reader.getValue(key).toString(), key + QStringLiteral("-value"));
    w->close();
    moduletest::cleanUpRunners();
}

// A logout that can't forget the token (the store can't be written) would
// log the user in again at the next start: the user is told so, the program
// goes on, and the link is back for another try, which works once the store
// can be written again.
TEST_F(UserMenuTest, ALogoutThatCannotForgetTheTokenSaysSoAndKeepsTheProgram)
{
    std::vector<int> codes;
    kora::ScopedProcessEnd end([&](int code) { codes.push_back(code); });
    RegWindowSettings.setValue(QStringLiteral("token"), QStringLiteral("encrypted-token"));
    const QString file = RegWindowSettings.fileName();
    // A folder where the store's file should be: unwritable for root too.
    ASSERT_TRUE(QFile::remove(file));
    ASSERT_TRUE(QDir().mkdir(file));
    // Restore removes the folder when the test leaves, even after an early ASSERT return.
    const struct Restore {
        QString folder;
        ~Restore() { QDir(folder).removeRecursively(); }
    } restore{file};

    // The failure dialog's answer is queued in advance, so the dialog does not wait for input.
    dialogs.answerNext(true);
    QPointer<flyout::Flyout> w = open();
    QTest::mouseClick(view(w)->HyperlinkButton, Qt::LeftButton);
    QTest::mouseClick(view(w)->PrimaryPushButton, Qt::LeftButton);
    // No exit code was recorded, so the program went on.
    EXPECT_TRUE(codes.empty()) << "the program ended";
    ASSERT_EQ(dialogs.seen.size(), 1u);
    EXPECT_TRUE(dialogs.seen[0].text.startsWith(QStringLiteral("注销失败"))) << dialogs.seen[0].text.toStdString();
    // The message ends with the path of the store's file.
    EXPECT_TRUE(dialogs.seen[0].text.endsWith(file)) << dialogs.seen[0].text.toStdString();
    EXPECT_EQ(dialogs.unexpected, 0);
    ASSERT_TRUE(w);
    EXPECT_TRUE(view(w)->HyperlinkButton->isVisible());
    EXPECT_FALSE(view(w)->PrimaryPushButton->isVisible());

    // With the folder gone the store can be written again. The second try ends with 0 and shows no
    // new dialog.
    QDir(file).removeRecursively();
    QTest::mouseClick(view(w)->HyperlinkButton, Qt::LeftButton);
    QTest::mouseClick(view(w)->PrimaryPushButton, Qt::LeftButton);
    EXPECT_EQ(codes, std::vector<int>({0}));
    EXPECT_EQ(dialogs.seen.size(), 1u);
    // The store's file exists again, and it holds no token.
    EXPECT_TRUE(QFileInfo(file).isFile());
    EXPECT_FALSE(toolRegSetting(nullptr, QStringLiteral("WindowSettings")).getValue(QStringLiteral("token")).isValid());
    w->close();
}

TEST_F(UserMenuTest, PicturesOfBothThemes)
{
    // One picture per theme; TearDown sets the light theme back.
    for (const auto &[theme, name] : {std::pair{fluent::Theme::LIGHT, "light"}, std::pair{fluent::Theme::DARK, "dark"}}) {
        fluent::setTheme(theme);
        QPointer<flyout::Flyout> w = open();
        // The picture is taken only after the menu has grown to full height.
        ASSERT_TRUE(waitUntil([&] { return w->view->y() == 136; }));
        savePicture(w, QStringLiteral("user-menu-") + QString::fromLatin1(name));
        w->close();
    }
}
