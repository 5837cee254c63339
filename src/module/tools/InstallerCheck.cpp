/*
 * Decides whether an offered installer may be started. It places the installer under a checked
 * file name in the per-user update folder, demands an https source and a regular file that is not
 * a link, and, when a digest is offered, compares it with the file's SHA-256. refusal returns the
 * first failing reason as display text, or empty when the file passes; reusable also demands that
 * a digest was offered.
 */
#include "module/tools/InstallerCheck.h"

#include "kit/core/PathJoin.h"
#include "kit/core/SafeName.h"
#include "kit/core/Sha256.h"
#include "platform/DataFolders.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace installer {

QString updateFolder()
{
    return kora::joinPath(platform::appDataFolder(), {QStringLiteral("KoraAI"), QStringLiteral("update"),
                                                      QStringLiteral("temp")});
}

QString installerFileName(const QString &exename)
{
    // Whichever separator comes last wins. With neither present, the cut is -1 and mid(0) keeps
    // the whole name; "a/b\\Setup.exe" gives "Setup.exe".
    const qsizetype cut = std::max(exename.lastIndexOf(u'/'), exename.lastIndexOf(u'\\'));
    const QString name = exename.mid(cut + 1);
    return kora::isSafeFileName(name) ? name : QString();
}

QString installerPath(const QString &exename)
{
    const QString name = installerFileName(exename);
    return name.isEmpty() ? QString() : kora::joinPath(updateFolder(), name);
}

bool isHttpsAddress(const QString &url)
{
    return url.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

std::optional<QString> offeredSha256(const nlohmann::ordered_json &offer, const char *key)
{
    if (!offer.is_object() || !offer.contains(key) || offer.at(key).is_null())
        return std::nullopt;
    const auto &value = offer.at(key);
    if (!value.is_string())
        return QString();
    const QString text = QString::fromStdString(value.get<std::string>());
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

bool isSha256Text(const QString &sha256)
{
    static const QRegularExpression hex64(QStringLiteral("^[0-9a-fA-F]{64}$"));
    return hex64.match(sha256).hasMatch();
}

QString startRefusal(const QString &downurl, const QString &path)
{
    if (!isHttpsAddress(downurl))
        return QStringLiteral("安装程序的地址不是 https：") + downurl;
    const QFileInfo file(path);
    // isSymLink is tested first because QFileInfo::isFile follows links, so a link to a regular
    // file is still refused.
    if (path.isEmpty() || file.isSymLink() || !file.isFile())
        return QStringLiteral("安装程序不是一个完整的文件：") + path;
    return {};
}

QString refusal(const QString &downurl, const QString &path, const std::optional<QString> &sha256)
{
    if (const QString why = startRefusal(downurl, path); !why.isEmpty())
        return why;
    if (!sha256)
        return {};
    if (!isSha256Text(*sha256))
        return QStringLiteral("安装程序的 SHA-256 不是 64 位十六进制数：") + *sha256;
    QString actual;
    try {
        // Only reached when the address and file checks passed and the digest text is well-formed.
        actual = kora::sha256OfFile(path);
    } catch (const std::exception &error) {
        return QString::fromUtf8(error.what());
    }
    // Hex case doesn't matter when comparing; a wrong-typed offer value arrives as an empty text
    // and fails isSha256Text above.
    if (actual.compare(*sha256, Qt::CaseInsensitive) != 0)
        return QStringLiteral("安装程序的 SHA-256 不符：%1，应为 %2").arg(actual, sha256->toLower());
    return {};
}

bool reusable(const QString &downurl, const QString &path, const std::optional<QString> &sha256)
{
    // Without a digest, a file already present is never reused, even when it passes every other
    // check.
    return sha256 && refusal(downurl, path, sha256).isEmpty();
}

}  // namespace installer
