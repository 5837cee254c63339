// The self-update before the login: which answers offer an update, the
// installer's name and place, a file already there, the download and its
// failures; an offered installer starts with "/SILENT" and the program ends.
#include "LoginPanelSupport.h"

#include "module/tools/InstallerCheck.h"
#include "support/Dialogs.h"
#include "support/Files.h"
#include "support/Pictures.h"

#include <QCryptographicHash>

using namespace logintest;
using fakeserver::Reply;

namespace {

// A stand-in installer: writes its working folder and arguments to the file
// named by TEST_INSTALLER_RECORD.
const std::string kInstaller = "#!/bin/sh\n"
                               "{ pwd; for a in \"$@\"; do echo \"arg=$a\"; done; } > \"$TEST_INSTALLER_RECORD\"\n";

std::string sha256Of(const std::string &bytes)
{
    return QCryptographicHash::hash(QByteArray::fromStdString(bytes), QCryptographicHash::Sha256).toHex().toStdString();
}

}  // namespace

class LoginUpdateTest : public LoginPanelTest {
protected:
    void SetUp() override
    {
        LoginPanelTest::SetUp();
        service.server.route("GET", "/download/*", [](const fakeserver::RecordedRequest &) {
            return Reply::bytes(kInstaller, "application/octet-stream");
        });
        record = runsFolder() + QStringLiteral("/installer-record");
        QFile::remove(record);
        qputenv("TEST_INSTALLER_RECORD", QFile::encodeName(record));
        QDir(installer::updateFolder()).removeRecursively();
    }

    Json offer(const Json &exename = "KoraAI-setup", const Json &show = 1) const
    {
        return Json{{"show", show}, {"exename", exename}, {"url", service.server.url("/download/KoraAI-setup")},
                    {"sha256", sha256Of(kInstaller)}};
    }
    void offerUpdate(const Json &data) { service.login.setUpdate(data); }

    bool inUpdateMode()
    {
        return window->size() == QSize(430, 220) && window->_radius == 0 && window->isVisible()
               && shows(panel().widget_4) && !shows(panel().widget_2) && !shows(panel().widget_3);
    }
    // The installer's record: its working folder, then "arg=..." lines.
    QStringList installerRun()
    {
        if (!testenv::waitUntil([&] { return QFile::exists(record); }, 10000))
            return {};
        testenv::waitUntil([&] { return QFileInfo(record).size() > 0; }, 2000);
        return QString::fromUtf8(testenv::readFile(record)).trimmed().split(u'\n');
    }
    bool endedWith(int code)
    {
        return testenv::waitUntil([&] { return !ends.empty(); }, 15000) && ends == std::vector<int>{code};
    }
    size_t downloads() const { return service.server.requests("GET", "/download/KoraAI-setup").size(); }

    QString record;
};

// Only a true `show` offers the update ("0" is a text, so it counts); any
// answer that isn't a readable offer goes on to the login.
TEST_F(LoginUpdateTest, WhatCountsAsAnOffer)
{
    const struct {
        const char *name;
        std::string answer;
        bool offered;
    } cases[] = {
        {"show 0", envelope(Json{{"show", 0}}), false},
        {"show false", envelope(Json{{"show", false}}), false},
        {"show null", envelope(Json{{"show", nullptr}}), false},
        {"show empty text", envelope(Json{{"show", ""}}), false},
        {"show empty list", envelope(Json{{"show", Json::array()}}), false},
        {"show empty object", envelope(Json{{"show", Json::object()}}), false},
        {"no data", Json{{"code", 1001}, {"msg", "ok"}}.dump(), false},
        {"data without show", envelope(Json{{"exename", "x"}}), false},
        {"data not an object", envelope(Json::array({1})), false},
        {"not JSON", "<html>", false},
        {"show text 0", envelope(offer("KoraAI-setup", "0")), true},
        {"show 1", envelope(offer()), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ends.clear();
        QFile::remove(record);
        service.server.script("POST", "/wechat/get_update", {Reply::json(c.answer)});
        build();
        if (c.offered) {
            EXPECT_TRUE(inUpdateMode());
            const QStringList run = installerRun();
            ASSERT_EQ(run.size(), 2);
            EXPECT_EQ(run[0], QDir::currentPath()) << "our working folder";
            EXPECT_EQ(run[1], QStringLiteral("arg=/SILENT"));
            EXPECT_TRUE(endedWith(0));
            EXPECT_EQ(service.server.count("POST", "/wechat/get_login_qr"), 0u);
        } else {
            ASSERT_TRUE(settles());
            EXPECT_TRUE(polling());
            EXPECT_FALSE(shows(panel().widget_4));
            EXPECT_TRUE(ends.empty());
        }
        window.reset();
        service.server.clearRequests();
    }
}

// The offer's file name keeps only its last part and must be a plain name;
// a file already there is started without a download only when the offer's
// digest vouches for it, else it is fetched anew.
TEST_F(LoginUpdateTest, InstallerNameAndFileAlreadyThere)
{
    const QString expected = installer::updateFolder() + QStringLiteral("/KoraAI-setup");
    const struct {
        const char *name;
        Json exename;
        std::optional<std::string> present;  // bytes already at the installer's path
        bool sha256;
        size_t downloads;
    } cases[] = {
        {"folders in the name", "some/dir/KoraAI-setup", std::nullopt, true, 1},
        {"Windows folders in the name", "C:\\Temp\\..\\KoraAI-setup", std::nullopt, true, 1},
        {"the offered file is there", "KoraAI-setup", kInstaller, true, 0},
        {"a file there, no digest offered", "KoraAI-setup", kInstaller, false, 1},
        {"an earlier installer there, no digest offered", "KoraAI-setup", std::string("#!/bin/sh\nexit 0\n"), false, 1},
        {"another file there", "KoraAI-setup", std::string("partial"), true, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ends.clear();
        QFile::remove(record);
        QDir(installer::updateFolder()).removeRecursively();
        if (c.present)
            testenv::writeFile(expected, QByteArray::fromStdString(*c.present));
        Json data = offer(c.exename);
        if (!c.sha256)
            data.erase("sha256");
        offerUpdate(data);
        service.server.clearRequests();
        build();
        ASSERT_EQ(installerRun().value(1), QStringLiteral("arg=/SILENT"));
        EXPECT_TRUE(endedWith(0));
        EXPECT_EQ(downloads(), c.downloads);
        EXPECT_EQ(testenv::readFile(expected).toStdString(), kInstaller);
        EXPECT_TRUE(QFileInfo(expected).isExecutable());
        EXPECT_EQ(QDir(installer::updateFolder()).entryList(QDir::Files).size(), 1) << "nothing else in the folder";
        window.reset();
    }
}

// Every failure in update mode: the box names the web site, the site opens
// with "?from=login-updata-error", and the program ends with 0; nothing starts.
TEST_F(LoginUpdateTest, Failures)
{
    const struct {
        const char *name;
        Json data;
        std::vector<Reply> download;
        size_t downloads;
    } cases[] = {
        {"download refused", offer(), {Reply::withStatus(404)}, 1},
        {"download broken", offer(), {Reply::dropped()}, 1},
        {"digest differs", [this] { Json d = offer(); d["sha256"] = std::string(64, 'a'); return d; }(), {}, 1},
        {"plain http address", [this] { Json d = offer(); d["url"] = "http://127.0.0.1:1/x"; return d; }(), {}, 0},
        {"no exename", [this] { Json d = offer(); d.erase("exename"); return d; }(), {}, 0},
        {"exename dots", offer(".."), {}, 0},
        {"exename ends in a slash", offer("dir/"), {}, 0},
        {"exename not a text", offer(Json::array({"a"})), {}, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ends.clear();
        urls.opened.clear();
        QFile::remove(record);
        QDir(installer::updateFolder()).removeRecursively();
        offerUpdate(c.data);
        service.server.clearRequests();
        service.server.script("GET", "/download/KoraAI-setup", c.download);
        testenv::DialogScript script;
        script.answerNext(true);
        build();
        ASSERT_TRUE(testenv::waitUntil([&] { return script.done(); }, 15000));
        ASSERT_EQ(script.seen.size(), 1u);
        EXPECT_EQ(script.seen[0].title, QStringLiteral("下载失败"));
        EXPECT_EQ(script.seen[0].text, QStringLiteral("自动下载失败了，请打开官网手动更新，官网：www.koraai.example"));
        EXPECT_EQ(urls.opened, QStringList{QStringLiteral("https://www.koraai.example?from=login-updata-error")});
        EXPECT_TRUE(endedWith(0));
        EXPECT_TRUE(inUpdateMode());
        EXPECT_EQ(downloads(), c.downloads);
        EXPECT_FALSE(QFile::exists(record)) << "no installer started";
        // A failed or refused download leaves nothing behind, not even its part.
        EXPECT_EQ(QDir(installer::updateFolder()).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList());
        window.reset();
        service.server.clearScripts();
    }
}

// The progress line as the download runs; a picture of the update mode.
TEST_F(LoginUpdateTest, ProgressLine)
{
    offerUpdate(offer());
    build();
    EXPECT_EQ(panel().label_9->text(), QStringLiteral("正在更新中"));
    panel().on_down_exe_progress(37);
    EXPECT_EQ(panel().label_9->text(), QStringLiteral("下载进度：37%"));
    ASSERT_TRUE(endedWith(0));
    EXPECT_EQ(panel().label_9->text(), QStringLiteral("下载进度：100%"));
    testenv::savePicture(testenv::drawnOver(window.get(), QColor(0xd8, 0xdc, 0xe2)), QStringLiteral("login"),
                         QStringLiteral("update"));
}

// A stalled update question gives up at its bound and the login goes on.
TEST_F(LoginUpdateTest, StalledQuestion)
{
    service.server.script("POST", "/wechat/get_update",
                          {Reply::json(envelope(offer())).after(std::chrono::seconds(30))});
    LoginPanelOptions o = options();
    o.timeouts.updateTotal = std::chrono::milliseconds(300);
    build(o);
    ASSERT_TRUE(settles());
    EXPECT_TRUE(polling());
    EXPECT_FALSE(shows(panel().widget_4));
}
