#pragma once
// The module programs' side of the platform: where a module's pipe lives and
// how a module and everything it started are ended together.
#include <QString>

class QProcess;

namespace platform {

// "<runtime folder>/pipes/<name>": the place of the module's pipe, in a folder
// only this user can enter (made when missing). Empty when there is no
// private runtime folder or the name is not one plain path component.
QString modulePipePath(const QString &name);

// Makes the program that process starts lead a process group of its own, so
// that it can be ended with everything it starts. Call before start.
void leadOwnProcessGroup(QProcess &process);

// Forced end of the group that process leads, and only while process runs:
// the pid cannot have been reused before QProcess has collected it. True
// when the signal was sent.
bool endProcessTree(QProcess &process);

}  // namespace platform
