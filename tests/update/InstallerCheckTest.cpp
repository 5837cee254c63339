// The rules an offered installer passes before it starts.
#include "kit/core/Sha256.h"
#include "module/tools/InstallerCheck.h"
#include "support/Files.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using installer::installerFileName;
using installer::offeredSha256;
using installer::refusal;
using Json = nlohmann::ordered_json;

// Each case pairs an offered exe name with the file name installerFileName must give, and an empty
// result means the name is refused. Both slash kinds split the name, so
// "..\\..\\Windows\\Setup.exe" keeps only "Setup.exe". "x/.." leaves "..", which is refused, and
// "c:setup.exe" is refused even though it has no slash.
TEST(InstallerName, LastPartOfTheOfferedNameWhenItIsASafeFileName)
{
    const struct {
        const char *exename;
        const char *name;
    } cases[] = {
        {"KoraSetup.exe", "KoraSetup.exe"},
        {"x/y/KoraSetup.exe", "KoraSetup.exe"},
        {"..\\..\\Windows\\Setup.exe", "Setup.exe"},
        {"a\\b/c.exe", "c.exe"},
        {"", ""},
        {".", ""},
        {"..", ""},
        {"x/..", ""},
        {"folder/", ""},
        {"c:setup.exe", ""},
    };
    // The offered name is streamed with a failure so the output names the case that broke.
    for (const auto &c : cases)
        EXPECT_EQ(installerFileName(QString::fromUtf8(c.exename)), QString::fromUtf8(c.name)) << c.exename;

    // APPDATA is saved here and put back at the end, so later tests read the same environment; the
    // update folder is expected to hang below it.
    const QByteArray appData = qgetenv("APPDATA");
    qputenv("APPDATA", "/home/u/AppData");
    EXPECT_EQ(installer::updateFolder(), QStringLiteral("/home/u/AppData/KoraAI/update/temp"));
    EXPECT_EQ(installer::installerPath(QStringLiteral("dl/KoraSetup.exe")),
              QStringLiteral("/home/u/AppData/KoraAI/update/temp/KoraSetup.exe"));
    // installerPath applies the same name rule: ".." yields no file name, so it yields no path and
    // an empty QString.
    EXPECT_EQ(installer::installerPath(QStringLiteral("..")), QString());
    qputenv("APPDATA", appData);
}

TEST(InstallerDigest, AnOfferCarriesNoneATextOrAnUnusableValue)
{
    // There are three kinds of answer. nullopt means no digest was offered: no key, null, empty
    // text, or an offer that is not an object. A text comes back as given, with its case kept, as
    // "AbC" shows. An empty QString means a value is present but is not text, and the checks below
    // treat that as unusable rather than absent.
    EXPECT_EQ(offeredSha256(Json::object()), std::nullopt);
    EXPECT_EQ(offeredSha256(Json{{"sha256", nullptr}}), std::nullopt);
    EXPECT_EQ(offeredSha256(Json{{"sha256", ""}}), std::nullopt);
    EXPECT_EQ(offeredSha256(Json{{"sha256", "AbC"}}), QStringLiteral("AbC"));
    EXPECT_EQ(offeredSha256(Json{{"sha256", 5}}), QString());
    EXPECT_EQ(offeredSha256(Json::array()), std::nullopt);
}

TEST(InstallerCheck, HttpsAddressCompleteFileAndMatchingDigest)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("KoraSetup.exe"));
    // The digest is computed from whatever bytes are written, so the "digest matches" case holds
    // for any content.
    testenv::writeFile(file, "MZ installer");
    const QString digest = kora::sha256OfFile(file);
    const QString link = dir.filePath(QStringLiteral("link.exe"));
    // A symbolic link to a real installer must be refused, so only a plain file passes; the ASSERT
    // stops the test where no link can be made.
    ASSERT_TRUE(QFile::link(file, link));
    const QString https = QStringLiteral("https://example.com/KoraSetup.exe");

    const struct {
        const char *name;
        QString url;
        QString path;
        std::optional<QString> sha256;
        bool starts;
    } cases[] = {
        {"no digest offered", https, file, std::nullopt, true},
        {"digest matches", https, file, digest, true},
        {"digest in capitals", QStringLiteral("HTTPS://example.com/x"), file, digest.toUpper(), true},
        {"plain http", QStringLiteral("http://example.com/KoraSetup.exe"), file, std::nullopt, false},
        {"no address", QString(), file, std::nullopt, false},
        {"nothing there", https, dir.filePath(QStringLiteral("missing.exe")), std::nullopt, false},
        {"a folder", https, dir.path(), std::nullopt, false},
        {"a link", https, link, std::nullopt, false},
        {"no path", https, QString(), std::nullopt, false},
        {"other digest", https, file, QString(64, u'0'), false},
        {"digest too short", https, file, digest.left(63), false},
        {"unusable digest", https, file, QString(), false},
    };
    // refusal returns an empty text when the installer may start and a reason otherwise, and the
    // reason is printed on failure. The cases show that the scheme and the digest are compared
    // without regard to case, that a 63-character digest fails, and that an empty but present
    // digest refuses while a missing one lets the file start.
    for (const auto &c : cases)
        EXPECT_EQ(refusal(c.url, c.path, c.sha256).isEmpty(), c.starts)
            << c.name << ": " << refusal(c.url, c.path, c.sha256).toStdString();
}

// A file already at the installer's path is started without a download only
// when the offer's digest vouches for it: nothing else tells an earlier
// offer's installer from this one's.
TEST(InstallerCheck, APresentFileIsReusedOnlyWithTheOfferedDigest)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("KoraSetup.exe"));
    testenv::writeFile(file, "MZ installer");
    const QString digest = kora::sha256OfFile(file);
    const QString https = QStringLiteral("https://example.com/KoraSetup.exe");

    const struct {
        const char *name;
        QString url;
        std::optional<QString> sha256;
        bool reused;
    } cases[] = {
        {"digest matches", https, digest, true},
        {"no digest offered", https, std::nullopt, false},
        {"other digest", https, QString(64, u'0'), false},
        {"unusable digest", https, QString(), false},
        {"plain http", QStringLiteral("http://example.com/KoraSetup.exe"), digest, false},
    };
    // reusable is stricter than refusal: without an offered digest the present file is not reused,
    // although refusal would let it start.
    for (const auto &c : cases)
        EXPECT_EQ(installer::reusable(c.url, file, c.sha256), c.reused) << c.name;
    // What starts after a download is checked without reading the file again.
    EXPECT_TRUE(installer::startRefusal(https, file).isEmpty());
    // A path with no file behind it is still refused even without a digest check.
    EXPECT_FALSE(installer::startRefusal(https, dir.filePath(QStringLiteral("missing.exe"))).isEmpty());
}
