// The settings dialog over a stand-in main window, with the folder chooser
// answered by the test and a volume list the test writes.
#include "forms/FormTestSupport.h"
#include "kit/fluent/InfoBar.h"
#include "kit/fluent/Theme.h"
#include "module/common/globals/koraglobals.h"
#include "module/common/signals/SignalBus.h"
#include "module/common/utils/RegSetting.h"
#include "module/common/widgets/setting/settingWidget.h"
#include "platform/FakeVolumes.h"
#include "support/Dialogs.h"
#include "support/InfoBars.h"
#include "support/TestEnvironment.h"
#include "support/Wait.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <deque>
#include <functional>

using testenv::waitUntil;

namespace {

// The save folder that each test starts from. It is written both to the global and to the stored
// setting, so a test can tell whether a choice changed either of them.
const QString kStart = QStringLiteral("/srv/results/KoraAIFiles");

class SettingDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        home = QDir::homePath();
        // The home folder and the temporary folder are listed as volumes; the cases below expect
        // the fixed subfolder to be appended on these roots and on "/".
        volumes.list = {home, mount.path()};
        platform::setVolumeProvider(&volumes);
        // The chooser records every caption and returns the queued answers from the front. When
        // the queue is empty it returns an empty string, which the dialog treats as a cancelled
        // choice. The previous chooser is kept so TearDown can restore it.
        previousChooser = setting::FeedbackUI::setFolderChooser([this](QWidget *, const QString &caption) {
            captions << caption;
            if (answers.empty())
                return QString();
            const QString answer = answers.front();
            answers.pop_front();
            return answer;
        });
        KoraGlobals.savefilespath = kStart;
        RegWindowSettings.setValue(QStringLiteral("locationPath"), kStart);
        window.resize(900, 600);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // app_self is set after the window is exposed; the dialog is expected to sit on this
        // window (see the parentWidget check in the restore test).
        KoraGlobals.app_self = &window;
    }
    void TearDown() override
    {
        setting::FeedbackUI::setFolderChooser(previousChooser);
        platform::setVolumeProvider(nullptr);
    }

    setting::CustomMessageBox *shownDialog()
    {
        // Boxes already marked answered are skipped, so a dialog from an earlier opening that is
        // still visible is not handled twice.
        for (auto *box : window.findChildren<setting::CustomMessageBox *>())
            if (box->isVisible() && !testenv::isAnswered(box))
                return box;
        return nullptr;
    }

    // Opens the dialog as the tray menu does; `inside` runs once with the
    // shown dialog's content and closes it, or leaves that to the dialog.
    void openDialog(const std::function<void(setting::CustomMessageBox *)> &inside)
    {
        // ran is checked right after SettingWidget returns, so the 10 ms poll must fire while that
        // call is still running. inside therefore runs within the dialog's own event loop.
        bool ran = false;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            setting::CustomMessageBox *box = shownDialog();
            if (ran || !box)
                return;
            ran = true;
            // The box is marked before inside runs, so no later poll or later opening picks it up
            // again.
            testenv::markAnswered(box);
            inside(box);
        });
        poll.start(10);
        SettingWidget();
        EXPECT_TRUE(ran);
    }

    // Reads the persisted setting, as opposed to the in-memory KoraGlobals.savefilespath.
    QString stored() const { return RegWindowSettings.getValue(QStringLiteral("locationPath")).toString(); }

    QString home;
    QTemporaryDir mount;
    platformtest::FakeVolumes volumes;
    setting::FeedbackUI::FolderChooser previousChooser;
    std::deque<QString> answers;
    QStringList captions;
    QWidget window;
};

TEST_F(SettingDialogTest, ChosenFoldersAreStoredAbsoluteAndPlainWithKoraAIFilesOnAVolumeRoot)
{
    // Relative answers resolve against the current folder, so "relative//x/." becomes
    // home/relative/x.
    QDir::setCurrent(home);
    // Volume roots, with or without a trailing slash, get the fixed subfolder appended. Other
    // folders are stored as cleaned absolute paths, for example home/a/../b/ becomes home/b. A
    // path that already ends in the subfolder on a volume is not appended again.
    const struct {
        QString answer;
        QString stored;
    } cases[] = {
        {QStringLiteral("/"), QStringLiteral("/KoraAIFiles")},
        {mount.path(), mount.path() + QStringLiteral("/KoraAIFiles")},
        {mount.path() + QStringLiteral("/"), mount.path() + QStringLiteral("/KoraAIFiles")},
        {home, home + QStringLiteral("/KoraAIFiles")},
        {home + QStringLiteral("/Work/Out"), home + QStringLiteral("/Work/Out")},
        {home + QStringLiteral("/a/../b/"), home + QStringLiteral("/b")},
        {mount.path() + QStringLiteral("/KoraAIFiles"), mount.path() + QStringLiteral("/KoraAIFiles")},
        {QStringLiteral("relative//x/."), home + QStringLiteral("/relative/x")},
    };
    openDialog([&](setting::CustomMessageBox *box) {
        setting::FeedbackUI *form = box->ui_widget;
        EXPECT_EQ(form->CaptionLabel_2->text(), kStart);
        // One choice after another in one opening: each takes effect at once.
        for (const auto &c : cases) {
            SCOPED_TRACE(c.answer.toStdString());
            answers.push_back(c.answer);
            // Standard output is captured to check that the dialog logs the raw answer and not the
            // stored form.
            testing::internal::CaptureStdout();
            form->PushButton->click();
            const QString console = QString::fromStdString(testing::internal::GetCapturedStdout());
            EXPECT_TRUE(console.contains(QStringLiteral("Selected folder: ") + c.answer)) << console.toStdString();
            EXPECT_EQ(form->CaptionLabel_2->text(), c.stored);
            EXPECT_EQ(KoraGlobals.savefilespath, c.stored);
            EXPECT_EQ(stored(), c.stored);
        }
        form->close_button->click();
    });
    EXPECT_EQ(captions.first(), QStringLiteral("Select Folder"));
    // The path is only recorded; choosing a volume root does not create the subfolder.
    EXPECT_FALSE(QFileInfo::exists(mount.path() + QStringLiteral("/KoraAIFiles")));  // never made
}

TEST_F(SettingDialogTest, CancelledChoiceAndRefusedPathChangeNothing)
{
    openDialog([&](setting::CustomMessageBox *box) {
        setting::FeedbackUI *form = box->ui_widget;
        testing::internal::CaptureStdout();
        form->PushButton->click();  // the chooser answers nothing: cancelled
        EXPECT_EQ(QString::fromStdString(testing::internal::GetCapturedStdout()), QString());
        // One caption proves the chooser was asked even though nothing was printed or stored.
        EXPECT_EQ(captions.size(), 1);

        // An empty path and one holding a NUL character are refused by both checks. Together the
        // four calls leave exactly two warning info bars.
        for (const QString &path : {QString(), QStringLiteral("a") + QChar(0) + QStringLiteral("b")}) {
            EXPECT_FALSE(form->check_path(path));
            EXPECT_EQ(form->is_valid_path(path), std::nullopt);
        }
        const auto bars = window.findChildren<fluent::InfoBar *>();
        ASSERT_EQ(bars.size(), 2);
        for (const fluent::InfoBar *bar : bars) {
            EXPECT_EQ(bar->contentLabel->text(), QStringLiteral("请选择正确的路径"));
            EXPECT_EQ(bar->iconKind(), fluent::InfoBarIcon::WARNING);
        }
        testenv::deleteBars(&window);
        EXPECT_EQ(form->CaptionLabel_2->text(), kStart);
        form->close_button->click();
    });
    EXPECT_EQ(KoraGlobals.savefilespath, kStart);
    EXPECT_EQ(stored(), kStart);
    EXPECT_EQ(shownDialog(), nullptr);
}

TEST_F(SettingDialogTest, RestoreDefaultAsksTheMainWindowOnceAndCloses)
{
    // The spy sees every command sent on the bus while the dialog is open.
    QSignalSpy commands(&signalBus, &MainSignalBus::mainSignal);
    setting::CustomMessageBox *opened = nullptr;
    openDialog([&](setting::CustomMessageBox *box) {
        opened = box;
        box->ui_widget->PushButton_2->click();
    });
    ASSERT_EQ(commands.size(), 1);
    // Restoring defaults sends exactly one "set_resize" command with an empty argument and does
    // not touch the stored folder.
    EXPECT_EQ(commands.at(0).at(0).toString(), QStringLiteral("set_resize"));
    EXPECT_EQ(commands.at(0).at(1).toString(), QString());
    ASSERT_NE(opened, nullptr);
    EXPECT_FALSE(opened->isVisible());
    EXPECT_EQ(opened->result(), QDialog::Rejected);
    EXPECT_EQ(opened->parentWidget(), &window);  // kept, hidden, by the main window
    EXPECT_EQ(stored(), kStart);
}

TEST_F(SettingDialogTest, FrameSizeMaskAndPicturesInBothThemes)
{
    // A known folder is set so that the caption can be compared with it in both themes.
    KoraGlobals.savefilespath = home + QStringLiteral("/KoraAIFiles");
    for (auto theme : {fluent::Theme::LIGHT, fluent::Theme::DARK}) {
        formtest::paintAsMainWindow(window, theme);
        openDialog([&](setting::CustomMessageBox *box) {
            // The card has a fixed size of 600 by 350, and the box covers the whole window behind
            // a translucent mask.
            EXPECT_EQ(box->widget->size(), QSize(600, 350));
            EXPECT_EQ(box->geometry(), window.rect());
            EXPECT_EQ(box->windowMask->styleSheet(), QStringLiteral("background: rgba(0, 0, 0, 155)"));
            EXPECT_TRUE(box->buttonGroup->isHidden());
            EXPECT_EQ(box->ui_widget->CaptionLabel_2->text(), KoraGlobals.savefilespath);
            // The form sits at the top of the card; the free height stays below it.
            EXPECT_EQ(box->ui_widget->y(), 0);
            EXPECT_LT(box->ui_widget->height(), 350);
            QTest::qWait(300);  // faded in
            testenv::savePicture(window.grab().toImage(), QStringLiteral("update"),
                                 theme == fluent::Theme::LIGHT ? QStringLiteral("settings_dialog_light")
                                                               : QStringLiteral("settings_dialog_dark"));
            box->ui_widget->close_button->click();
        });
    }
    // The light theme is restored so that later tests start from the same theme.
    fluent::setTheme(fluent::Theme::LIGHT);
}

}  // namespace
