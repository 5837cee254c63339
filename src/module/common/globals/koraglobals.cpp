/*
 * Gives the shared global record lock-guarded accessors for the device id and the theme.
 * koraGlobals() creates the one instance on its first call.
 */
#include "module/common/globals/koraglobals.h"

ToolGlobals::ToolGlobals() = default;

QString ToolGlobals::deviceId() const
{
    std::lock_guard guard(lock_);
    // The copy is taken while the lock is held, so a request thread never reads the string while
    // another thread assigns it.
    return deviceId_;
}

void ToolGlobals::setDeviceId(const QString &id)
{
    std::lock_guard guard(lock_);
    deviceId_ = id;
}

std::optional<QString> ToolGlobals::theme() const
{
    std::lock_guard guard(lock_);
    return theme_;
}

void ToolGlobals::setTheme(const std::optional<QString> &name)
{
    std::lock_guard guard(lock_);
    theme_ = name;
}

ToolGlobals &koraGlobals()
{
    static ToolGlobals instance;
    return instance;
}

// Calling koraGlobals() here creates the instance before the reference is bound.
ToolGlobals &KoraGlobals = koraGlobals();
