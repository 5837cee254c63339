#pragma once
// Ending the process at once where the programs must (logout, an installer
// started, a fatal start-up answer): by default the platform's immediate end,
// which flushes the settings store and standard streams and skips unwinding.
// Tests put in their own end, which returns; callers return right after.
#include <functional>

namespace kora {

using ProcessEnd = std::function<void(int code)>;

void endProcess(int code);

// Replaces the process end; an empty function restores the platform's.
// Returns the one it replaced.
ProcessEnd setProcessEnd(ProcessEnd end);

// Puts a replacement in for its lifetime (tests).
class ScopedProcessEnd {
public:
    explicit ScopedProcessEnd(ProcessEnd end) : previous_(setProcessEnd(std::move(end))) {}
    ~ScopedProcessEnd() { setProcessEnd(std::move(previous_)); }
    ScopedProcessEnd(const ScopedProcessEnd &) = delete;
    ScopedProcessEnd &operator=(const ScopedProcessEnd &) = delete;

private:
    ProcessEnd previous_;
};

}  // namespace kora
