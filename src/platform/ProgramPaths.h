#pragma once
// Where our other programs are, by the installation layout
// "install folder / drivers / KoraMain": the login program beside this
// program, the launcher in the folder above. Never a bare name against the
// working folder.
#include <QString>

namespace platform {

QString loginProgramPath();
QString launcherProgramPath();
// The folder the launcher runs in: the parent of this program's folder.
QString installFolder();

}  // namespace platform
