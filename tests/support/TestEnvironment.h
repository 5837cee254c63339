#pragma once
// Every test program runs with its own home, data, settings and runtime
// folders, and with test-only values for the secrets, so no test touches the
// user's files or needs a real setting.
#include <QString>

namespace testenv {

// Sets HOME, XDG_*, APPDATA and PROGRAMDATA to fresh folders below one
// temporary root, and the test constants of the settings. Call before any Qt
// application object exists.
void prepare();

// The temporary root made by prepare().
QString root();

// Folder where tests leave pictures and other output for people to look at.
QString outputFolder(const QString &subfolder);

// Test-only settings values.
inline constexpr const char *kAesKey = "0123456789abcdef";
inline constexpr const char *kSignPrefix = "test-prefix-";
inline constexpr long long kSignOffset = 1234567;
inline constexpr const char *kSignSuffix = "-test-suffix";

}  // namespace testenv
