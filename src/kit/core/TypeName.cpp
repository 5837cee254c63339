/*
 * Turns std::type_info names into readable text with the Itanium ABI demangler, releasing its
 * buffer through std::free.
 */
#include "kit/core/TypeName.h"

#include <cxxabi.h>
#include <cstdlib>
#include <memory>

namespace kora {

QString readableTypeName(const std::type_info &type)
{
    int status = 0;
    const std::unique_ptr<char, void (*)(void *)> text(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                       std::free);
    // If demangling fails, the raw type.name() text is returned.
    return status == 0 && text ? QString::fromUtf8(text.get()) : QString::fromUtf8(type.name());
}

}  // namespace kora
