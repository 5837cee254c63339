/*
 * Creates one private temporary root per process and points the home, XDG, Windows-style data and
 * runtime variables at folders below it. It also sets the test settings constants and clears the
 * proxy variables, so no proxy is taken from the outer environment. The root is held by a
 * unique_ptr in a function-local static, so its folder is deleted only when the process ends.
 * root() returns an empty string until prepare() has run. outputFolder() does not depend on the
 * root and creates its folder on every call.
 */
#include "support/TestEnvironment.h"

#include <QDir>
#include <QTemporaryDir>

#include <memory>

namespace testenv {
namespace {

std::unique_ptr<QTemporaryDir> &tempRoot()
{
    // A function-local static is built on first use, so prepare() and root() always see the same
    // pointer whatever the static initialisation order.
    static std::unique_ptr<QTemporaryDir> dir;
    return dir;
}

void setFolder(const char *name, const QString &path)
{
    QDir().mkpath(path);
    qputenv(name, QFile::encodeName(path));
}

}  // namespace

void prepare()
{
    auto &dir = tempRoot();
    // A second call keeps the first root: replacing it would destroy the old QTemporaryDir and
    // delete its folder while the variables still point into it.
    if (dir)
        return;
    dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/kora-test-XXXXXX"));
    const QString base = dir->path();
    setFolder("HOME", base + QStringLiteral("/home"));
    setFolder("XDG_CONFIG_HOME", base + QStringLiteral("/home/.config"));
    setFolder("XDG_DATA_HOME", base + QStringLiteral("/home/.local/share"));
    setFolder("XDG_STATE_HOME", base + QStringLiteral("/home/.local/state"));
    setFolder("XDG_CACHE_HOME", base + QStringLiteral("/home/.cache"));
    setFolder("XDG_RUNTIME_DIR", base + QStringLiteral("/runtime"));
    setFolder("APPDATA", base + QStringLiteral("/appdata"));
    setFolder("PROGRAMDATA", base + QStringLiteral("/programdata"));
    // Mode 0700, which the XDG base directory rules require of a runtime folder.
    QFile::setPermissions(base + QStringLiteral("/runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    qputenv("KORA_AES_KEY", kAesKey);
    qputenv("KORA_SIGN_PREFIX", kSignPrefix);
    qputenv("KORA_SIGN_OFFSET", QByteArray::number(kSignOffset));
    qputenv("KORA_SIGN_SUFFIX", kSignSuffix);
    qputenv("NO_PROXY", "*");
    qunsetenv("http_proxy");
    qunsetenv("https_proxy");
    qunsetenv("HTTP_PROXY");
    qunsetenv("HTTPS_PROXY");
    qunsetenv("ALL_PROXY");
    qunsetenv("all_proxy");
}

QString root()
{
    return tempRoot() ? tempRoot()->path() : QString();
}

QString outputFolder(const QString &subfolder)
{
    // For example, when the variable is unset and the current folder is /build,
    // outputFolder("sweeper") gives /build/test-output/sweeper.
    QString base = qEnvironmentVariable("KORA_TEST_OUTPUT");
    if (base.isEmpty())
        base = QDir::currentPath() + QStringLiteral("/test-output");
    const QString path = base + u'/' + subfolder;
    QDir().mkpath(path);
    return path;
}

}  // namespace testenv
