// The update dialog over a stand-in main window, against the HTTPS fake web
// site, with the test installer as the offered installer and the process end
// replaced.
#include "fakeserver/FakeServer.h"
#include "fakeserver/FakeWebApi.h"
#include "forms/FormTestSupport.h"
#include "kit/fluent/Theme.h"
#include "modules/ModuleTestSupport.h"
#include "module/common/globals/ProcessEnd.h"
#include "module/common/globals/UnexpectedError.h"
#include "module/common/globals/koraglobals.h"
#include "module/common/widgets/update/updateWidget.h"
#include "module/tools/InstallerCheck.h"
#include "support/Dialogs.h"
#include "support/Files.h"
#include "support/Pictures.h"
#include "support/TestEnvironment.h"
#include "support/Wait.h"

#include <QCryptographicHash>
#include <QDesktopServices>
#include <QDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

using fakeserver::RecordedRequest;
using fakeserver::Reply;
using Json = nlohmann::ordered_json;
using testenv::waitUntil;

namespace {

// The site address that SetUp hands to the program through KORA_WEBSITE_URL. Failure cases expect
// the browser to open it with a query appended.
const QString kSite = QStringLiteral("https://www.example.com/");
// The only message-box text expected when an offer is refused or its download fails; it is not
// translated here.
const QString kFailureText = QStringLiteral("自动下载更新程序失败，请前往官网更新");

// Records the addresses handed to the system browser.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    QStringList opened;
    // Runs after an address is recorded, so a test can inspect the dialog state at the moment the
    // page opens.
    std::function<void()> onOpen;
public slots:
    // SetUp registers this slot with QDesktopServices::setUrlHandler for "https" under the name
    // "open", so https addresses arrive here instead of in a browser. The slot name must stay in
    // step with that string.
    void open(const QUrl &url)
    {
        opened << url.toString();
        if (onOpen)
            onOpen();
    }
};

QByteArray installerBytes()
{
    QFile program(QStringLiteral(TEST_INSTALLER_PROGRAM));
    // An unreadable program gives empty bytes, so comparisons fail rather than the test crashing.
    return program.open(QIODevice::ReadOnly) ? program.readAll() : QByteArray();
}

class UpdateDialogTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The certificates are made once per suite and shared by each test's server; SetUp points
        // KORA_CA_BUNDLE at their CA file.
        pki = fakeserver::makeTestPki((testenv::root() + QStringLiteral("/pki-update")).toStdString());
    }

    void SetUp() override
    {
        qputenv("KORA_CA_BUNDLE", QByteArray::fromStdString(pki.caFile));
        qputenv("KORA_WEBSITE_URL", kSite.toUtf8());
        // The serial gives each test its own record file. An installer run recorded by an earlier
        // test is therefore never read as this test's run.
        record = testenv::root() + QStringLiteral("/installer-%1.json").arg(++serial);
        qputenv("TEST_INSTALLER_RECORD", record.toUtf8());
        // Both the update folder and its parent are removed, so no installer is left over and the
        // dialog must create the folder itself.
        QDir(installer::updateFolder()).removeRecursively();
        QDir(QFileInfo(installer::updateFolder()).path()).removeRecursively();

        // The site must hold the installer bytes before the server starts serving them.
        site.setInstaller(installerBytes().toStdString());
        server.start();
        window.resize(900, 600);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        KoraGlobals.app_self = &window;
        // A copy of the site's offer; tests edit it before openDialog reads it.
        offer = site.startupData()["appUpdate"];
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &urls, "open");
        setUnexpectedErrorHandler([this](const QString &type, const QString &message) {
            errors << type + QStringLiteral(": ") + message;
        });
    }

    void TearDown() override
    {
        // Setting release before the server stops lets a held download handler leave its wait
        // loop.
        release = true;
        server.stop();
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        setUnexpectedErrorHandler({});
        qunsetenv("TEST_INSTALLER_RECORD");
        qunsetenv("KORA_CA_BUNDLE");
        qunsetenv("KORA_WEBSITE_URL");
    }

    QString savePath() const { return installer::updateFolder() + QStringLiteral("/KoraSetup.exe"); }
    void placeInstaller(const QByteArray &bytes) { testenv::writeFile(savePath(), bytes); }
    size_t downloads() const { return server.count("GET", "/download/KoraSetup.exe"); }

    // The installer's answer waits until `release` is set.
    void holdDownloads()
    {
        const std::string bytes = site.installer();
        // The reply waits in 5 ms steps, at most 2000 of them (about 10 s), and then sends the
        // bytes. The bytes are captured by value because the handler runs on the server's thread;
        // release is atomic for the same reason.
        server.route("GET", "/download/KoraSetup.exe", [this, bytes](const RecordedRequest &) {
            for (int i = 0; i < 2000 && !release; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            return Reply::bytes(bytes, "application/octet-stream");
        });
    }

    update::CustomMessageBox *shownDialog()
    {
        // Unlike the settings helper, this one also counts boxes already answered, so shownAtEnd
        // sees any dialog that is on screen.
        for (auto *box : window.findChildren<update::CustomMessageBox *>())
            if (box->isVisible())
                return box;
        return nullptr;
    }

    // Opens the dialog as the main window does; `inside` runs once with the
    // shown dialog and leaves it open or closed (by default it is closed).
    void openDialog(const std::function<void(update::CustomMessageBox *)> &inside = {})
    {
        // app_data is rebuilt at each opening, so changes made to offer before the call take
        // effect.
        KoraGlobals.app_data = Json{{"appUpdate", offer}};
        bool ran = false;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            update::CustomMessageBox *box = shownDialog();
            // Skipping answered boxes keeps a dialog from an earlier opening from being handled
            // again.
            if (ran || !box || testenv::isAnswered(box))
                return;
            ran = true;
            testenv::markAnswered(box);
            dialogShown = true;
            if (inside)
                inside(box);
            else
                box->ui_widget->close_button->click();
        });
        poll.start(10);
        // UpdateAppWidget can return without showing any dialog, for instance when a verified
        // installer starts and the process end comes first. That is why ran is not asserted here
        // and dialogShown records what happened.
        UpdateAppWidget();
    }

    // What the installer was started with: its arguments, or nothing yet.
    std::optional<Json> installerRun() const
    {
        if (!QFile::exists(record))
            return std::nullopt;
        return Json::parse(testenv::readFile(record).toStdString());
    }
    bool installerStartedSilently()
    {
        // The test waits up to 10 s for the test installer to write its record; a silent start
        // means exactly one argument, "/SILENT".
        if (!waitUntil([&] { return installerRun().has_value(); }, 10000))
            return false;
        return (*installerRun())["arguments"] == Json::array({"/SILENT"});
    }

    static inline fakeserver::TestPki pki;
    static inline int serial = 0;
    // The server speaks HTTPS with the suite's certificates, matching KORA_CA_BUNDLE.
    fakeserver::FakeServer server{{.https = true, .pki = pki}};
    fakeserver::FakeWebApi site{server, {testenv::kSignPrefix, testenv::kSignOffset, testenv::kSignSuffix}};
    QWidget window;
    Json offer;
    QString record;
    UrlRecorder urls;
    QStringList errors;
    bool dialogShown = false;
    std::atomic_bool release{false};

    // The process end: recorded, and whether the dialog showed by then.
    std::vector<int> ends;
    bool shownAtEnd = false;
    // Replaces the process end with a recorder of its exit code and of whether a dialog was
    // visible at that moment. It is declared after the members its callback reads, so it is
    // destroyed before them.
    kora::ScopedProcessEnd end{[this](int code) {
        ends.push_back(code);
        shownAtEnd = shownDialog() != nullptr;
    }};
};

TEST_F(UpdateDialogTest, IsautoWithAPageOpensItBeforeTheDialogAndDownloadsNothing)
{
    // With isauto set and a page offered, the page opens before the dialog shows and nothing is
    // downloaded, yet the update folder is still made.
    offer["openurl"] = "https://www.example.com/notes";
    offer["isauto"] = true;
    bool shownAtOpen = true;
    // Only the first opening is checked, since that is the one that precedes the dialog.
    urls.onOpen = [&] {
        if (urls.opened.size() == 1)
            shownAtOpen = shownDialog() != nullptr;
    };
    openDialog([&](update::CustomMessageBox *box) {
        EXPECT_TRUE(box->ui_widget->ProgressBar->isHidden());
        // A press opens the page again, giving two recorded openings in total.
        box->ui_widget->PrimaryPushButton->click();  // each press opens it again
        box->ui_widget->close_button->click();
    });
    EXPECT_EQ(urls.opened, QStringList(2, QStringLiteral("https://www.example.com/notes")));
    EXPECT_FALSE(shownAtOpen);
    EXPECT_TRUE(dialogShown);
    EXPECT_TRUE(QFileInfo(installer::updateFolder()).isDir());
    EXPECT_EQ(downloads(), 0u);
    EXPECT_TRUE(ends.empty());
}

TEST_F(UpdateDialogTest, IsautoWithAVerifiedInstallerStartsItAndEndsBeforeTheDialogShows)
{
    // The placed bytes match the digest from the site's offer, so the file is started without a
    // request, the end comes with code 0, and no dialog shows.
    placeInstaller(installerBytes());
    offer["isauto"] = true;
    testing::internal::CaptureStdout();
    openDialog();
    const QString console = QString::fromStdString(testing::internal::GetCapturedStdout());
    EXPECT_EQ(ends, std::vector<int>{0});
    EXPECT_FALSE(shownAtEnd);
    EXPECT_FALSE(dialogShown);
    EXPECT_TRUE(installerStartedSilently());
    // The installer is run with the current folder as its working folder.
    EXPECT_EQ(QDir((*installerRun())["folder"].get<std::string>().c_str()).canonicalPath(),
              QDir::current().canonicalPath());
    EXPECT_TRUE(console.contains(QStringLiteral("下载完成:") + savePath())) << console.toStdString();
    EXPECT_EQ(downloads(), 0u);
}

TEST_F(UpdateDialogTest, DownloadStartsAtOnceWithIsautoOrOnThePressAndEndsInTheInstaller)
{
    // Both modes share one fixture, so the folder, the record, the ends, the release flag and the
    // server's request log are reset in each round.
    for (bool isauto : {true, false}) {
        SCOPED_TRACE(isauto ? "isauto" : "button");
        QDir(installer::updateFolder()).removeRecursively();
        QFile::remove(record);
        ends.clear();
        release = false;
        server.clearRequests();
        holdDownloads();
        offer["isauto"] = isauto;
        openDialog([&](update::CustomMessageBox *box) {
            auto *form = box->ui_widget;
            if (!isauto) {
                EXPECT_TRUE(form->ProgressBar->isHidden());
                EXPECT_EQ(downloads(), 0u);
                form->PrimaryPushButton->click();
            }
            // While the reply is held, the bar is visible and the button stays enabled with its
            // text unchanged.
            EXPECT_FALSE(form->ProgressBar->isHidden());
            EXPECT_TRUE(waitUntil([&] { return downloads() == 1; }));
            EXPECT_EQ(form->PrimaryPushButton->text(), QStringLiteral("立即更新"));
            EXPECT_TRUE(form->PrimaryPushButton->isEnabled());
            release = true;
            // Once released, the download finishes, the installer starts and the end follows; the
            // bar shows 100 by then.
            EXPECT_TRUE(waitUntil([&] { return !ends.empty(); }, 10000));
            EXPECT_EQ(form->ProgressBar->value(), 100);
            form->close_button->click();
        });
        EXPECT_EQ(ends, std::vector<int>{0});
        EXPECT_TRUE(installerStartedSilently());
        EXPECT_EQ(testenv::readFile(savePath()), installerBytes());
    }
}

TEST_F(UpdateDialogTest, ClosingDuringTheDownloadStillStartsTheInstaller)
{
    holdDownloads();
    offer["isauto"] = true;
    openDialog([&](update::CustomMessageBox *box) {
        EXPECT_TRUE(waitUntil([&] { return downloads() == 1; }));
        box->ui_widget->close_button->click();
    });
    // The dialog closes at once, but the end waits for the held download and comes only after
    // release.
    EXPECT_TRUE(waitUntil([&] { return shownDialog() == nullptr; }));
    EXPECT_TRUE(ends.empty());
    release = true;
    EXPECT_TRUE(waitUntil([&] { return !ends.empty(); }, 10000));
    EXPECT_EQ(ends, std::vector<int>{0});
    EXPECT_TRUE(installerStartedSilently());
}

// A file already there is used only when the offer's digest vouches for it;
// otherwise the offered installer is downloaded and started instead.
TEST_F(UpdateDialogTest, APresentFileTheDigestDoesNotVouchForIsDownloadedAnew)
{
    for (bool digest : {true, false}) {
        SCOPED_TRACE(digest ? "the file fails the digest" : "no digest offered");
        QDir(installer::updateFolder()).removeRecursively();
        QFile::remove(record);
        ends.clear();
        server.clearRequests();
        // The placed bytes differ from the offered installer. With a digest they fail it; without
        // one, reusable refuses the file. Either way, one download replaces it.
        placeInstaller("an earlier offer's installer");
        // The offer is fetched again each round because the previous round may have erased its
        // sha256.
        offer = site.startupData()["appUpdate"];
        if (!digest)
            offer.erase("sha256");
        offer["isauto"] = true;
        openDialog([&](update::CustomMessageBox *box) {
            EXPECT_TRUE(waitUntil([&] { return !ends.empty(); }, 10000));
            box->ui_widget->close_button->click();
        });
        EXPECT_EQ(downloads(), 1u);
        EXPECT_EQ(ends, std::vector<int>{0});
        EXPECT_EQ(testenv::readFile(savePath()), installerBytes());
        EXPECT_TRUE(installerStartedSilently());
        EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    }
}

// Opening the dialog again while its download runs joins that download: one
// request, one installer start, no failure.
TEST_F(UpdateDialogTest, ASecondOpeningJoinsTheRunningDownload)
{
    holdDownloads();
    offer["isauto"] = true;
    openDialog([&](update::CustomMessageBox *box) {
        EXPECT_TRUE(waitUntil([&] { return downloads() == 1; }));
        box->ui_widget->close_button->click();
    });
    offer["isauto"] = false;
    // Any message box is answered with no and its text recorded; none is expected when the second
    // opening joins.
    testenv::BoxAnswerer boxes(nullptr, false);
    openDialog([&](update::CustomMessageBox *box) {
        auto *form = box->ui_widget;
        form->PrimaryPushButton->click();  // "立即更新" again
        EXPECT_FALSE(form->ProgressBar->isHidden());
        QTest::qWait(300);
        release = true;
        EXPECT_TRUE(waitUntil([&] { return !ends.empty(); }, 10000));
        // The extra wait gives a second download or a second end time to appear before they are
        // counted.
        QTest::qWait(300);  // a second end would have come by now
        EXPECT_EQ(form->ProgressBar->value(), 100);
        form->close_button->click();
    });
    EXPECT_EQ(downloads(), 1u);
    EXPECT_EQ(ends, std::vector<int>{0});
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'\n').toStdString();
    EXPECT_TRUE(urls.opened.isEmpty());
    EXPECT_TRUE(installerStartedSilently());
    EXPECT_EQ(testenv::readFile(savePath()), installerBytes());
}

TEST_F(UpdateDialogTest, RefusedOffersAndFailedDownloadsShowTheBoxThenTheSite)
{
    const struct {
        const char *name;
        std::function<void(Json &)> change;
        size_t downloads;
    } cases[] = {
        {"empty file name", [](Json &o) { o["exename"] = ""; }, 0},
        {"dot", [](Json &o) { o["exename"] = "."; }, 0},
        {"dot dot", [](Json &o) { o["exename"] = "x/.."; }, 0},
        {"plain http", [](Json &o) { o["downurl"] = "http://127.0.0.1:9/download/KoraSetup.exe"; }, 0},
        {"not found", [](Json &o) { o["exename"] = "Other.exe"; o["downurl"] = std::string(o["downurl"]) + "x"; }, 1},
        {"other digest", [](Json &o) { o["sha256"] = std::string(64, 'a'); }, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QDir(installer::updateFolder()).removeRecursively();
        server.clearRequests();
        urls.opened.clear();
        offer = site.startupData()["appUpdate"];
        offer["isauto"] = true;
        c.change(offer);
        // The box is answered with cancel, yet the site is still expected to open, as checked
        // below.
        testenv::BoxAnswerer boxes(nullptr, false);  // "取消"
        QString yesText;
        boxes.onOpen = [&](fluent::MessageBox *box) { yesText = box->yesButton->text(); };
        openDialog([&](update::CustomMessageBox *box) {
            EXPECT_TRUE(waitUntil([&] { return !urls.opened.isEmpty(); }, 10000));
            EXPECT_TRUE(box->ui_widget->PrimaryPushButton->isEnabled());
            EXPECT_TRUE(box->ui_widget->ProgressBar->isHidden()) << "the bar goes with the failure";
            box->ui_widget->close_button->click();
        });
        EXPECT_EQ(boxes.texts(), QStringList{kFailureText});
        EXPECT_EQ(yesText, QStringLiteral("前往官网"));
        EXPECT_EQ(urls.opened, QStringList{kSite + QStringLiteral("?from=main-updata-error")});
        EXPECT_EQ(server.requests().size(), c.downloads);
        EXPECT_TRUE(ends.empty());
        EXPECT_TRUE(QFileInfo(installer::updateFolder()).isDir());
        // Nothing is left: a download that failed its digest is removed, as is its part.
        EXPECT_EQ(QDir(installer::updateFolder()).entryList(QDir::Files | QDir::Hidden | QDir::System),
                  QStringList());
    }
    // No case ever starts the installer.
    EXPECT_FALSE(installerRun().has_value());
}

TEST_F(UpdateDialogTest, OfferFieldsAndInstallerPath)
{
    // Only the last part of the offered name counts: the installer lies in the update folder.
    offer["exename"] = "a/b\\KoraSetup.exe";
    KoraGlobals.app_data = Json{{"appUpdate", offer}};
    {
        // The form is built directly, without a dialog, and destroyed at the end of the block.
        update::ContactusUI form;
        EXPECT_EQ(form.save_path, savePath());
        EXPECT_EQ(form.title->text(), QStringLiteral("发现新版本"));
        EXPECT_EQ(form.CaptionLabel->text(), QStringLiteral("修复了一些问题。"));
        EXPECT_EQ(form.PrimaryPushButton->text(), QStringLiteral("立即更新"));
        EXPECT_TRUE(form.ProgressBar->isHidden());
    }

    // Fields are read as every server record is: a missing or mistyped one
    // reads as empty and the dialog shows all the same. An openurl that isn't
    // a text offers no page, so the button downloads.
    const struct {
        const char *name;
        std::function<void(Json &)> change;
        QString title;
        QString button;
        bool downloads;
    } cases[] = {
        {"no btnname", [](Json &o) { o.erase("btnname"); }, QStringLiteral("发现新版本"), QString(), false},
        {"no isauto", [](Json &o) { o.erase("isauto"); }, QStringLiteral("发现新版本"), QStringLiteral("立即更新"), false},
        {"no openurl", [](Json &o) { o.erase("openurl"); }, QStringLiteral("发现新版本"), QStringLiteral("立即更新"), true},
        {"no downurl", [](Json &o) { o.erase("downurl"); }, QStringLiteral("发现新版本"), QStringLiteral("立即更新"), false},
        {"title a number", [](Json &o) { o["title"] = 5; }, QStringLiteral("5"), QStringLiteral("立即更新"), false},
        {"title a list", [](Json &o) { o["title"] = Json::array({"a"}); }, QString(), QStringLiteral("立即更新"), false},
        {"openurl false", [](Json &o) { o["openurl"] = false; }, QStringLiteral("发现新版本"), QStringLiteral("立即更新"), true},
        {"openurl 0", [](Json &o) { o["openurl"] = 0; }, QStringLiteral("发现新版本"), QStringLiteral("立即更新"), true},
        {"openurl a map", [](Json &o) { o["openurl"] = Json{{"u", "https://x"}}; }, QStringLiteral("发现新版本"),
         QStringLiteral("立即更新"), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        errors.clear();
        ends.clear();
        urls.opened.clear();
        dialogShown = false;
        server.clearRequests();
        QDir(installer::updateFolder()).removeRecursively();
        offer = site.startupData()["appUpdate"];
        c.change(offer);
        openDialog([&](update::CustomMessageBox *box) {
            auto *form = box->ui_widget;
            EXPECT_EQ(form->title->text(), c.title);
            EXPECT_EQ(form->PrimaryPushButton->text(), c.button);
            // Only the cases that download press the button, then wait for the installer's end.
            if (c.downloads) {
                form->PrimaryPushButton->click();
                EXPECT_TRUE(waitUntil([&] { return !ends.empty(); }, 10000));
            }
            form->close_button->click();
        });
        EXPECT_TRUE(dialogShown);
        EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
        EXPECT_TRUE(urls.opened.isEmpty());
        EXPECT_EQ(downloads(), c.downloads ? 1u : 0u);
        EXPECT_EQ(ends, c.downloads ? std::vector<int>{0} : std::vector<int>{});
    }

    // An update folder that can't be made goes to the handler of unexpected
    // errors, and no dialog shows.
    errors.clear();
    dialogShown = false;
    offer = site.startupData()["appUpdate"];
    const QByteArray appData = qgetenv("APPDATA");
    // A plain file placed where APPDATA points means the update folder can't be made under it.
    testenv::writeFile(testenv::root() + QStringLiteral("/not-a-folder"));
    qputenv("APPDATA", (testenv::root() + QStringLiteral("/not-a-folder")).toUtf8());
    openDialog();
    // APPDATA is restored before the checks, so a failing expectation can't leave it pointing at
    // the file.
    qputenv("APPDATA", appData);
    EXPECT_EQ(errors.size(), 1);
    EXPECT_FALSE(dialogShown);
}

TEST_F(UpdateDialogTest, AnInstallerTheSystemWontStartIsReportedAndTheProgramGoesOn)
{
    // The bytes match the offered digest, so every check passes, but the system won't start them.
    // One error is reported, there is no end, and the dialog shows.
    const QByteArray bytes = "#! not a program";
    placeInstaller(bytes);
    offer["sha256"] = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().toStdString();
    offer["isauto"] = true;
    openDialog();
    EXPECT_EQ(errors.size(), 1);
    EXPECT_TRUE(ends.empty());
    EXPECT_TRUE(dialogShown);
    EXPECT_FALSE(installerRun().has_value());
}

TEST_F(UpdateDialogTest, ARunningModuleEndsBeforeTheProcessEnd)
{
    moduletest::setStartGlobals();
    KoraGlobals.app_self = &window;
    moduletest::InstalledModule module =
        moduletest::installModule(QStringLiteral("busy"), {QStringLiteral("ignore"), QStringLiteral("hang")});
    moduletest::startModule(module.record);
    ASSERT_TRUE(waitUntil([&] { return !module.started().isEmpty(); }));
    const qint64 pid = module.started().value(QStringLiteral("pid")).toInteger();
    ASSERT_TRUE(moduletest::processAlive(pid));

    bool aliveAtEnd = true;
    // This callback records the end and whether the module's process was still alive at that
    // moment; the module is expected to be gone.
    kora::ScopedProcessEnd watch([&](int code) {
        ends.push_back(code);
        aliveAtEnd = moduletest::processAlive(pid);
    });
    placeInstaller(installerBytes());
    offer["isauto"] = true;
    openDialog();
    EXPECT_EQ(ends, std::vector<int>{0});
    EXPECT_FALSE(aliveAtEnd);
    moduletest::cleanUpRunners();
}

TEST_F(UpdateDialogTest, FrameSizeMaskAndPicturesInBothThemes)
{
    // A longer, multi-line description for the pictures.
    offer["desc"] = "1. 修复了下载偶尔中断的问题\n2. 优化了启动速度\n3. 新增深色主题下的若干细节";
    for (auto theme : {fluent::Theme::LIGHT, fluent::Theme::DARK}) {
        formtest::paintAsMainWindow(window, theme);
        // The dark round uses a wider window, checking that the mask follows the window's size.
        window.resize(theme == fluent::Theme::LIGHT ? 900 : 1100, 640);
        openDialog([&](update::CustomMessageBox *box) {
            // The bar is shown at 40 so the picture matches a running download.
            if (theme == fluent::Theme::DARK) {  // as while a download runs
                box->ui_widget->ProgressBar->show();
                box->ui_widget->ProgressBar->setValue(40);
            }
            // The card has a fixed size of 400 by 242 in both themes.
            EXPECT_EQ(box->widget->size(), QSize(400, 242));
            EXPECT_EQ(box->geometry(), window.rect());
            EXPECT_EQ(box->windowMask->size(), window.size());
            EXPECT_EQ(box->windowMask->styleSheet(), QStringLiteral("background: rgba(0, 0, 0, 155)"));
            EXPECT_TRUE(box->buttonGroup->isHidden());
            QTest::qWait(300);  // faded in
            testenv::savePicture(window.grab().toImage(), QStringLiteral("update"),
                                 theme == fluent::Theme::LIGHT ? QStringLiteral("update_dialog_light")
                                                               : QStringLiteral("update_dialog_dark"));
            box->ui_widget->close_button->click();
        });
    }
    // The light theme is restored so later tests start from the same theme.
    fluent::setTheme(fluent::Theme::LIGHT);
}

}  // namespace

#include "UpdateDialogTest.moc"
