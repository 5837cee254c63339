#pragma once
#include <QString>

namespace kora {

// One diagnostic line on standard output (the windowed programs discard it).
void consoleLine(const QString &line);

}  // namespace kora
