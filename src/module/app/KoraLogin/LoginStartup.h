#pragma once
// The login program's start-up: settings and token, the single-instance
// tests, the hidden login window and the event loop.

namespace kora::login {

inline constexpr const char *kMainMutexName = "##||KORAAI_MAIN_MUTEX||##";
inline constexpr const char *kLoginMutexName = "##||KORAAI_Koralogin_MUTEX||##";

// Takes the login program's own guard for the life of the process, or until
// releaseSingleInstance. False when another login program holds it; a guard
// that cannot be made at all is written to the console and counts as taken.
bool holdSingleInstance();
// Lets a new login program start (the close button).
void releaseSingleInstance();

// The whole program; its exit code.
int runKoraLogin(int argc, char **argv);

}  // namespace kora::login
