#pragma once
#include <QRect>

namespace fluent {

// Available geometry of the screen under the mouse cursor, else of the
// primary screen, else 0, 0, 1920, 1080.
QRect getCurrentScreenGeometry(bool available = true);

}  // namespace fluent
