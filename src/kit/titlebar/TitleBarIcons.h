#pragma once
// The theme-switch and web-site pictures, as SVG text.
#include <QString>

namespace titlebaricons {

// A ring with eight rays, filled "#e5e5e5": shown while the dark theme is on.
extern const char *const kSunSvg;
// An outlined crescent moon, filled "#515151": shown in the light theme.
extern const char *const kMoonSvg;

// A ringed planet with both of its paths filled in the given colour.
QString planetSvg(const QString &color);

}  // namespace titlebaricons
