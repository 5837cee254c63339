/*
 * Hooks collect under a mutex and run in registration order before _exit ends the process, which
 * skips destructors and atexit handlers, so stdout and stderr are flushed by hand first.
 */
#include "platform/Terminate.h"

#include <cstdio>
#include <mutex>
#include <unistd.h>
#include <vector>

namespace platform {
namespace {

std::mutex &hookLock()
{
    static std::mutex lock;
    return lock;
}

std::vector<std::function<void()>> &hooks()
{
    static std::vector<std::function<void()>> list;
    return list;
}

}  // namespace

void addTerminateHook(std::function<void()> hook)
{
    std::lock_guard guard(hookLock());
    hooks().push_back(std::move(hook));
}

void terminateNow(int code)
{
    std::vector<std::function<void()>> run;
    {
        std::lock_guard guard(hookLock());
        // Copying the list and running the copy outside the lock lets a hook add another hook
        // without deadlocking.
        run = hooks();
    }
    for (const auto &hook : run) {
        try {
            hook();
        } catch (...) {
            // Ending anyway: a failing hook must not keep the process alive.
        }
    }
    std::fflush(stdout);
    std::fflush(stderr);
    ::_exit(code);
}

}  // namespace platform
