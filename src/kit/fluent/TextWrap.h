#pragma once
// Wraps text to a width counted in character cells, as a fixed-width console
// would: East Asian wide and full-width characters take two cells.
#include <QString>

#include <utility>

namespace fluent {

class TextWrap
{
public:
    // Cells one code point takes: 2 for East Asian Width F and W, 0 for
    // combining marks and controls, 1 otherwise.
    static int charWidth(char32_t codePoint);
    static int textWidth(const QString &text);

    // Breaks lines longer than `width` cells (fractions are dropped), at the
    // last blank that fits or, failing one, inside the word. With `once` only
    // the first overlong line is broken, once; otherwise every line is broken
    // until all fit. Returns the text and whether anything was broken.
    static std::pair<QString, bool> wrap(const QString &text, double width, bool once = true);
};

}  // namespace fluent
