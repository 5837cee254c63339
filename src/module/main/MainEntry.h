#pragma once
// The start of KoraMain, step by step: environment, command line, hand-over
// to a running instance, single-instance guard, the guarded build of the
// main window and the event loop.

#include <functional>

namespace kora {

// The whole program; returns its exit code (or ends the process itself).
// onApplication, when given, runs once the application object exists,
// before the first window or message box.
int runKoraMain(int argc, char **argv, const std::function<void()> &onApplication = {});

// Asks a running main window to come to the front; false when none is
// known or it could not be reached.
bool send_windows_message();

}  // namespace kora
