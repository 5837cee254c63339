/*
 * Builds the sibling programs' absolute paths from this program's own executable folder, dropping
 * the ".exe" suffix, so nothing resolves against the working folder.
 */
#include "platform/ProgramPaths.h"

#include "platform/Processes.h"

#include <QDir>

namespace platform {

QString installFolder()
{
    QDir folder(currentProgramFolder());
    folder.cdUp();
    return folder.absolutePath();
}

QString loginProgramPath()
{
    return currentProgramFolder() + QStringLiteral("/") + nativeProgramName(QStringLiteral("KoraLogin.exe"));
}

QString launcherProgramPath()
{
    return installFolder() + QStringLiteral("/") + nativeProgramName(QStringLiteral("KoraLauncher.exe"));
}

}  // namespace platform
