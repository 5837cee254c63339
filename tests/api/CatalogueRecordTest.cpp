/*
 * Tests how catalogue records from the server are completed for display, using `DataJsonFormat`
 * together with two registry settings: the installed versions (`RegInstalled`) and the base
 * folders (`RegModulespath`). Each test starts with both settings empty and with the picture cache
 * folder in place. From there the tests check four things: how a button's type, title, icon,
 * version and install path are chosen; how a whole list is completed in place while records that
 * cannot be completed are skipped; when the version check throws `RecordError`; and which names
 * the picture cache lookup accepts.
 */
#include "kit/core/PathJoin.h"
#include "module/common/utils/RegSetting.h"
#include "module/tools/DataJsonFormat.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <optional>
#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;

namespace {

// Shares one `DataJsonFormat` across each test, so its `cachePath` is the folder that pictures are
// created in and looked up from.
class CatalogueRecordTest : public ::testing::Test {
protected:
    // Clearing both settings keeps values recorded by an earlier test from changing a button's
    // state, and creating the cache folder first lets `touchPicture` open files inside it.
    void SetUp() override
    {
        RegInstalled.clearSettings();
        RegModulespath.clearSettings();
        QDir().mkpath(format.cachePath);
    }

    // The server's button info for a module at version 3 with an update offered, so a recorded 3
    // is the same version and a recorded 2 is older; the cases change single keys of this object.
    static Json btninfo(const char *name = "PaintPal")
    {
        return {{"name", name}, {"title", "画境"}, {"desc", "d"}, {"size", "4.2GB"}, {"vercode", 3},
                {"isupdate", true}, {"yugao", false}, {"ondown", true}, {"isdown", false}};
    }
    // Builds a list entry whose picture name is the module name plus `.png`, and wraps the given
    // button info in it.
    static Json record(const char *name, Json info)
    {
        return {{"id", "1"}, {"name", name}, {"imgname", std::string(name) + ".png"}, {"btninfo", std::move(info)}};
    }
    // Creates an empty file in the cache; a failed open ends only this helper, not the calling
    // test.
    void touchPicture(const QString &name)
    {
        QFile f(kora::joinPath(format.cachePath, name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }

    DataJsonFormat format;
};

TEST_F(CatalogueRecordTest, ButtonStateTable)
{
    const QString base = QStringLiteral("/data/KoraAImodules");
    // The install path expected whenever a version and a base folder are both recorded: base, then
    // `modules`, then the module name.
    const std::string installedPath = kora::joinPath(base, QStringLiteral("modules"), QStringLiteral("PaintPal")).toStdString();
    struct Case {
        const char *what;
        QVariant installed;              // invalid: nothing recorded
        std::optional<QString> baseFolder;
        Json changes;                    // merged into the server's btninfo
        const char *type;
        const char *title;
        const char *icon;
        qint64 modelvercode;
        bool hasPath;
        bool isdown;
    };
    // Read the cases this way: `yugao` wins over `ondown`, which wins over the version. Flags
    // count by truthiness, so 0 is false and "1" or "y" is true. A recorded 0 or empty text means
    // not installed. Installed 2 against the server's 3 gives `update` only while `isupdate`
    // holds, and a newer local version still shows `start`. A version recorded without a base
    // folder keeps `modelvercode` at 3 but leaves no path, giving `down`.
    const std::vector<Case> cases = {
        {"not installed", QVariant(), std::nullopt, Json::object(), "down", "下载", "DOWNLOAD", 0, false, false},
        {"installed, same version", 3, base, Json::object(), "start", "启动", "POWER_BUTTON", 3, true, true},
        {"older, update offered", 2, base, Json::object(), "update", "更新版本", "UPDATE", 2, true, true},
        {"older, vercode as text", 2, base, {{"vercode", "3"}}, "update", "更新版本", "UPDATE", 2, true, true},
        {"older, no update offered", 2, base, {{"isupdate", false}}, "start", "启动", "POWER_BUTTON", 2, true, true},
        {"newer than the server's", 4, base, Json::object(), "start", "启动", "POWER_BUTTON", 4, true, true},
        {"recorded as text", QStringLiteral("15"), base, {{"vercode", 15}}, "start", "启动", "POWER_BUTTON", 15, true, true},
        {"recorded 0", 0, base, Json::object(), "down", "下载", "DOWNLOAD", 0, false, false},
        {"recorded empty text", QString(), base, Json::object(), "down", "下载", "DOWNLOAD", 0, false, false},
        {"recorded, no base folder", 3, std::nullopt, Json::object(), "down", "下载", "DOWNLOAD", 3, false, false},
        {"announced though installed", 3, base, {{"yugao", true}}, "yugao", "预告", "STOP_WATCH", 3, true, false},
        {"not downloadable though installed", 3, base, {{"ondown", false}}, "ondown", "不可下载", "REMOVE_FROM", 3, true, false},
        {"flags as number and text", QVariant(), std::nullopt, {{"yugao", 0}, {"ondown", "1"}}, "down", "下载", "DOWNLOAD", 0, false, false},
        {"announced wins over not downloadable", QVariant(), std::nullopt, {{"yugao", "y"}, {"ondown", nullptr}}, "yugao", "预告", "STOP_WATCH", 0, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case clears both settings again, because the previous case's values would otherwise
        // still be visible.
        RegInstalled.clearSettings();
        RegModulespath.clearSettings();
        if (c.installed.isValid())
            RegInstalled.setValue(QStringLiteral("PaintPal"), c.installed);
        if (c.baseFolder)
            RegModulespath.setValue(QStringLiteral("PaintPal"), *c.baseFolder);
        Json info = btninfo();
        // `update` replaces only the top-level keys named in the case and keeps the rest of the
        // server's info.
        info.update(c.changes);
        Json &out = format.get_btn_btninfo(info);
        // The same object comes back, so the result is written into the caller's info rather than
        // into a copy.
        EXPECT_EQ(&out, &info);
        EXPECT_EQ(info["type"], c.type);
        EXPECT_EQ(info["btntitle"], c.title);
        EXPECT_EQ(info["icon"], c.icon);
        EXPECT_EQ(info["modelvercode"], c.modelvercode);
        // Even a version recorded as the text `15` must come out as a JSON integer, not a string.
        EXPECT_TRUE(info["modelvercode"].is_number_integer());
        if (c.hasPath) {
            EXPECT_EQ(info["install_path"], installedPath);
        } else {
            EXPECT_TRUE(info["install_path"].is_null());
        }
        EXPECT_EQ(info["isdown"], c.isdown);
    }
}

TEST_F(CatalogueRecordTest, ListCompletionSkipsRecordsItCannotComplete)
{
    touchPicture(QStringLiteral("A.png"));
    touchPicture(QStringLiteral("A_desc.png"));
    Json withDesc = record("A", btninfo("A"));
    withDesc["descimgname"] = "A_desc.png";
    Json emptyDesc = record("B", btninfo("B"));
    emptyDesc["descimgname"] = "";
    Json noBtninfo = {{"name", "C"}, {"imgname", "C.png"}};
    Json unsafeModule = record("D", btninfo("../D"));
    Json unsafePicture = record("E", btninfo("E"));
    unsafePicture["imgname"] = "../E.png";
    Json missingFlag = record("F", btninfo("F"));
    missingFlag["btninfo"].erase("yugao");
    Json last = record("G", btninfo("G"));
    last["imgname"] = "";
    // Seven records: A and B are complete, C has no button info, D's module name climbs out of the
    // folder, E's picture name does, F lacks the `yugao` flag, and G has an empty picture name.
    Json list = Json::array({withDesc, emptyDesc, noBtninfo, unsafeModule, unsafePicture, missingFlag, last});

    // The skipped records are reported on standard output, so it is captured in order to count
    // those lines.
    testing::internal::CaptureStdout();
    const Json done = format.get(list);
    const std::string out = testing::internal::GetCapturedStdout();

    // Only A, B and G survive, and they keep their relative order; B gets a null picture address
    // because `B.png` was never created in the cache.
    ASSERT_EQ(done.size(), 3u);
    EXPECT_EQ(done[0]["name"], "A");
    EXPECT_EQ(done[0]["imgurl"], kora::joinPath(format.cachePath, QStringLiteral("A.png")).toStdString());
    EXPECT_EQ(done[0]["descimgurl"], kora::joinPath(format.cachePath, QStringLiteral("A_desc.png")).toStdString());
    EXPECT_EQ(done[1]["name"], "B");
    EXPECT_TRUE(done[1]["imgurl"].is_null());
    EXPECT_FALSE(done[1].contains("descimgurl"));
    EXPECT_EQ(done[2]["name"], "G");
    EXPECT_EQ(done[2]["btninfo"]["type"], "down");
    EXPECT_TRUE(done[2]["imgurl"].is_null()) << "no picture name: shown without a picture, not left out";
    // The records passed in are completed in place; skipped ones stay as sent.
    EXPECT_EQ(list[0], done[0]);
    EXPECT_EQ(list[6], done[2]);
    EXPECT_EQ(list[2], noBtninfo);
    EXPECT_EQ(list[5], missingFlag);
    // Counts every occurrence of the incomplete-record message; C, D, E and F each produce one,
    // giving 4.
    size_t lines = 0;
    for (size_t p = out.find("模块数据不完整"); p != std::string::npos; p = out.find("模块数据不完整", p + 1))
        ++lines;
    EXPECT_EQ(lines, 4u) << out;

    // An empty list comes back as an empty array, with no error.
    Json empty = Json::array();
    EXPECT_EQ(format.get(empty), Json::array());
}

TEST_F(CatalogueRecordTest, InstalledModuleReachingTheVersionCheckNeedsItsFields)
{
    RegInstalled.setValue(QStringLiteral("PaintPal"), 2);
    RegModulespath.setValue(QStringLiteral("PaintPal"), QStringLiteral("/x"));
    Json noVercode = btninfo();
    noVercode.erase("vercode");
    // An installed module compared against the server needs a numeric `vercode`; a missing one
    // throws rather than defaulting.
    EXPECT_THROW(format.get_btn_btninfo(noVercode), RecordError);
    Json badVercode = btninfo();
    badVercode["vercode"] = "3a";
    // The text `"3"` passes the check, as the table above shows, but `"3a"` is not a number and
    // throws.
    EXPECT_THROW(format.get_btn_btninfo(badVercode), RecordError);
    RegInstalled.setValue(QStringLiteral("PaintPal"), QStringLiteral("v2"));
    Json ok = btninfo();
    // A recorded version that is not numeric (`v2`) throws as well, even though the server's info
    // is complete.
    EXPECT_THROW(format.get_btn_btninfo(ok), RecordError);
    // Announced modules never reach the version check.
    RegInstalled.setValue(QStringLiteral("PaintPal"), 2);
    Json announced = btninfo();
    announced.erase("vercode");
    announced["yugao"] = true;
    EXPECT_EQ(format.get_btn_btninfo(announced)["type"], "yugao");
}

TEST_F(CatalogueRecordTest, CacheLookup)
{
    // Before the file exists the lookup is empty, and creating it afterwards is picked up without
    // any refresh.
    EXPECT_FALSE(format.get_image_cache(QStringLiteral("late.png")));
    touchPicture(QStringLiteral("late.png"));
    EXPECT_EQ(format.get_image_cache(QStringLiteral("late.png")).value_or(QString()),
              kora::joinPath(format.cachePath, QStringLiteral("late.png")));
    // ".." exists (the parent folder) but names no picture; so do the others.
    QDir().mkpath(format.cachePath + QStringLiteral("/sub"));
    touchPicture(QStringLiteral("sub/x.png"));
    // Only a plain file name directly in the cache folder is accepted. Empty names, dot names,
    // subfolder paths written with either slash, and drive-style names are all refused, even when
    // a matching file exists.
    for (const char *name : {"", ".", "..", "...", "sub/x.png", "sub\\x.png", "c:x.png"})
        EXPECT_FALSE(format.get_image_cache(QString::fromUtf8(name))) << name;
}

}  // namespace
