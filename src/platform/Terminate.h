#pragma once
// Ending the process at once, without unwinding. Whatever must reach the disk
// first (the settings store) registers a hook that runs before the end.
#include <functional>

namespace platform {

void addTerminateHook(std::function<void()> hook);
[[noreturn]] void terminateNow(int code);

}  // namespace platform
