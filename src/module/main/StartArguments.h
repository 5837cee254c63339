#pragma once
// The command line that the login program writes for the main program:
// "KoraMain <launcher pid> <login pid> -". The third position only marks a
// complete command line; the token itself comes through the environment
// (KORA_SESSION_TOKEN), where other users can't read it.
#include "kit/core/SessionToken.h"

#include <QString>
#include <QStringList>

namespace kora {

struct StartArguments {
    qint64 launcherPID = 0;
    qint64 loginPID = 0;
    QString error;  // why the reading stopped; empty when all three were read
};

// Reads arguments 1 to 3 (argument 0 is the program). The first failure ends
// the reading and sets loginPID to 0; a launcher pid read before it stays.
StartArguments readStartArguments(const QStringList &arguments);
// The arguments as the console lines show them: the third position left out.
QString argumentsForConsole(const QStringList &arguments);

// Takes the session token out of this process's environment, so that no
// program started from here inherits it.
QString takeSessionToken();

}  // namespace kora
