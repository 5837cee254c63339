// Web and mail addresses opened through Qt reach the desktop's opener as one
// argument each, unchanged, and the opener (so the browser it starts)
// inherits none of our settings. A recording script stands in for xdg-open.
#include "platform/UrlOpener.h"

#include "support/Wait.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

TEST(UrlOpener, AddressesReachTheDesktopOpenerWithoutOurSettings)
{
    QTemporaryDir dir;
    const QString calls = dir.filePath(QStringLiteral("calls.txt"));
    const QString bin = dir.filePath(QStringLiteral("bin"));
    QDir().mkpath(bin);
    QFile opener(bin + QStringLiteral("/xdg-open"));
    ASSERT_TRUE(opener.open(QIODevice::WriteOnly));
    // The fake opener writes each argument in brackets on its own line, then the name of each
    // KORA_ variable prefixed with kora:. It writes to a .part file and renames it, so the wait
    // only sees a complete file.
    opener.write("#!/bin/sh\n{ for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done;"
                 " env | sed -n 's/^\\(KORA_[A-Za-z0-9_]*\\)=.*/kora:\\1/p'; } > '"
                 + QFile::encodeName(calls) + ".part'\nmv '" + QFile::encodeName(calls) + ".part' '"
                 + QFile::encodeName(calls) + "'\n");
    opener.close();
    opener.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray savedPath = qgetenv("PATH");
    // Putting bin first on the PATH makes the script the xdg-open that is found.
    qputenv("PATH", QFile::encodeName(bin) + ':' + savedPath);
    // These settings must not reach the opener.
    qputenv("KORA_AES_KEY", "0123456789abcdef");
    qputenv("KORA_DEV_TOKEN", "dev-token");

    // The handlers for http, https and mailto are registered here and unset again at the end.
    platform::openUrlsThroughDesktopOpener();
    const char *addresses[] = {"https://www.koraai.example/terms?from=help&lang=zh", "http://127.0.0.1:8080/a%20b",
                               "mailto:service@koraai.example"};
    for (const char *address : addresses) {
        SCOPED_TRACE(address);
        QFile::remove(calls);
        EXPECT_TRUE(QDesktopServices::openUrl(QUrl(QString::fromLatin1(address))));
        ASSERT_TRUE(testenv::waitUntil([&] { return QFile::exists(calls); }, 10000));
        QFile seen(calls);
        ASSERT_TRUE(seen.open(QIODevice::ReadOnly));
        // The record must hold one bracketed line with the address byte for byte, with no decoding
        // of %20 and no kora: lines.
        EXPECT_EQ(seen.readAll(), "[" + QByteArray(address) + "]\n");
    }
    for (const char *scheme : {"http", "https", "mailto"})
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    qputenv("PATH", savedPath);
    qunsetenv("KORA_DEV_TOKEN");
}
