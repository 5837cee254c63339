#pragma once
// The one place that decides what a program we start inherits. Our settings
// (the KORA_* variables: the text key, the signature constants, the service
// addresses, tokens) stay with our own programs; a module keeps only the key
// it shares with us; every other program gets none of them.
#include <QProcessEnvironment>
#include <QString>

#include <utility>

namespace platform {

enum class ChildKind {
    OwnProgram,  // the launcher, the login and the main program
    Module,      // a module program (it decrypts its start argument)
    Outside,     // anything else: an installer, the file manager, 7zz, the browser, tools
};

using EnvironmentPairs = QList<std::pair<QString, QString>>;

// Our environment as a child of that kind gets it, plus extra (set last).
// The session token never passes on by itself: the login program hands it
// to the main program in extra.
QProcessEnvironment childEnvironment(ChildKind kind, const EnvironmentPairs &extra = {});

}  // namespace platform
