#pragma once
// Real 7z archives made with 7zz for the install tests, and small file helpers.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include "platform/OneRootVolume.h"
#include "platform/Volumes.h"
#include "support/Files.h"

#include <gtest/gtest.h>

#include <optional>

namespace installtest {

using testenv::existsAt;
using testenv::readFile;
using testenv::writeFile;

// Every path below root, relative and sorted ("" when root is missing).
inline QStringList treeOf(const QString &root)
{
    QStringList paths;
    QDir dir(root);
    if (!dir.exists())
        return paths;
    const QDir::Filters filters = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    QStringList pending{root};
    while (!pending.isEmpty()) {
        const QString folder = pending.takeFirst();
        for (const QFileInfo &info : QDir(folder).entryInfoList(filters)) {
            paths << dir.relativeFilePath(info.filePath());
            if (info.isDir() && !info.isSymLink())
                pending << info.filePath();
        }
    }
    paths.sort();
    return paths;
}

// Runs 7zz in `folder` with `arguments`; the test fails when it does.
inline void sevenZip(const QString &folder, const QStringList &arguments)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.setProgram(QStandardPaths::findExecutable(QStringLiteral("7zz")));
    process.setArguments(arguments);
    process.start();
    ASSERT_TRUE(process.waitForFinished(120000));
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
}

// A 7z of the entries `names` of folder `from`, with a password when one is given.
inline void makeArchive(const QString &archive, const QString &from, const QStringList &names,
                        const QString &password = {}, const QStringList &extra = {})
{
    QStringList arguments{QStringLiteral("a"), QStringLiteral("-t7z"), QStringLiteral("-bso0"), QStringLiteral("-bsp0")};
    if (!password.isEmpty())
        arguments << QStringLiteral("-p") + password;
    arguments << extra << QStringLiteral("--") << archive << names;
    QDir().mkpath(QFileInfo(archive).absolutePath());
    sevenZip(from, arguments);
}

using platformtest::OneRootVolume;

}  // namespace installtest
