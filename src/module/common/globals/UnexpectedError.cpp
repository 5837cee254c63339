/*
 * Keeps one replaceable error handler behind a mutex and sends every report through it. The
 * exception overloads reduce their input to a type name and a message, then pass both to the
 * QString overload.
 */
#include "module/common/globals/UnexpectedError.h"

#include "kit/core/TypeName.h"

#include <QDebug>

#include <cxxabi.h>

#include <mutex>
#include <typeinfo>

namespace {

std::mutex g_lock;
UnexpectedErrorHandler g_handler;

}  // namespace

void setUnexpectedErrorHandler(UnexpectedErrorHandler handler)
{
    std::lock_guard lock(g_lock);
    g_handler = std::move(handler);
}

void reportUnexpectedError(const QString &type, const QString &message)
{
    UnexpectedErrorHandler handler;
    {
        std::lock_guard lock(g_lock);
        // Copied under the lock and called outside it, so a handler may call
        // setUnexpectedErrorHandler without deadlocking.
        handler = g_handler;
    }
    if (handler)
        handler(type, message);
    else
        qWarning().noquote() << "未处理的错误" << type + QStringLiteral(": ") + message;
}

void reportUnexpectedError(const std::exception &error)
{
    // typeid on the polymorphic reference yields the dynamic type, so a std::runtime_error passed
    // as std::exception reports its own name.
    reportUnexpectedError(kora::readableTypeName(typeid(error)), QString::fromUtf8(error.what()));
}

void reportUnexpectedError(const std::exception_ptr &error)
{
    try {
        // Rethrowing is how the stored exception's type is recovered.
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        reportUnexpectedError(e);
    } catch (...) {
        // Inside catch (...), this gives the type of the exception being handled; a null result
        // falls back to "unknown".
        const std::type_info *type = abi::__cxa_current_exception_type();
        reportUnexpectedError(type ? kora::readableTypeName(*type) : QStringLiteral("unknown"),
                              QStringLiteral("unknown error"));
    }
}
