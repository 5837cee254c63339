/*
 * Keeps one replaceable process end behind a mutex. endProcess copies it under the lock and calls
 * it afterwards, falling back to the platform's immediate termination when none is set.
 */
#include "module/common/globals/ProcessEnd.h"

#include "platform/Terminate.h"

#include <mutex>
#include <utility>

namespace kora {
namespace {

std::mutex &endLock()
{
    static std::mutex lock;
    return lock;
}

ProcessEnd &replacement()
{
    static ProcessEnd end;
    return end;
}

}  // namespace

void endProcess(int code)
{
    ProcessEnd end;
    {
        std::lock_guard guard(endLock());
        end = replacement();
    }
    // The copy is called outside the lock, so a replacement may itself call setProcessEnd without
    // deadlocking on the non-recursive mutex.
    if (end) {
        end(code);
        return;
    }
    platform::terminateNow(code);
}

ProcessEnd setProcessEnd(ProcessEnd end)
{
    std::lock_guard guard(endLock());
    return std::exchange(replacement(), std::move(end));
}

}  // namespace kora
