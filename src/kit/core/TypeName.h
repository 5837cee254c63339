#pragma once
// The readable name of a type as error reports show it ("std::runtime_error",
// not the compiler's mangled form).
#include <QString>

#include <typeinfo>

namespace kora {

QString readableTypeName(const std::type_info &type);

}  // namespace kora
