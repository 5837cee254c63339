#pragma once
// `cmake --install` of this build into a prefix of a test's own. Tests that
// install share the build's install files: ctest runs them one at a time
// (their RESOURCE_LOCK).
#include "support/Files.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QString>

#include <functional>

namespace testenv {

// Installs the build into prefix, with further options of `cmake --install`
// and in the given environment (the test's own when empty); the tool's output
// when it fails. The build's record of a real installation stays as it was.
inline QString installBuild(const QString &cmake, const QString &buildFolder, const QString &prefix,
                            const QStringList &options = {},
                            const QProcessEnvironment &environment = QProcessEnvironment())
{
    const QString manifest = buildFolder + QStringLiteral("/install_manifest.txt");
    const bool hadManifest = QFile::exists(manifest);
    const QByteArray kept = readFile(manifest);
    const struct Restore {
        std::function<void()> undo;
        ~Restore() { undo(); }
    } restore{[&] {
        QFile::remove(manifest);
        if (hadManifest)
            writeFile(manifest, kept);
    }};
    QProcess tool;
    tool.setProcessChannelMode(QProcess::MergedChannels);
    if (!environment.isEmpty())
        tool.setProcessEnvironment(environment);
    tool.start(cmake, QStringList{QStringLiteral("--install"), buildFolder, QStringLiteral("--prefix"), prefix} + options);
    if (!tool.waitForFinished(240000) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        return QStringLiteral("cmake --install failed: ") + QString::fromUtf8(tool.readAll());
    return {};
}

}  // namespace testenv
