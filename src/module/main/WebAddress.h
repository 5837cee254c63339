#pragma once
#include <QString>

namespace kora {

// Addresses that the server sends open only as web pages (http or https).
bool isWebAddress(const QString &url);

}  // namespace kora
