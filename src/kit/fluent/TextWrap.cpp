/*
 * Measures and wraps text by console cells: each code point gets 0, 1 or 2 cells, wide ones found
 * by binary search in a sorted table of ranges, and a line wider than the limit is split into a
 * head that fits and a remainder. wrap handles LF or CRLF lines one at a time and splits a
 * remainder again until it fits, unless a single break was asked for, in which case everything
 * after the first break passes through unchanged.
 */
#include "kit/fluent/TextWrap.h"

#include <QChar>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace fluent {

namespace {

// An inclusive range; kWide lists them in ascending, disjoint order, which charWidth's binary
// search needs.
struct Range
{
    char32_t first;
    char32_t last;
};

// Code points of East Asian Width W or F (unassigned gaps inside the CJK
// blocks folded in).
constexpr Range kWide[] = {
    {0x1100, 0x115F}, {0x231A, 0x231B}, {0x2329, 0x232A}, {0x23E9, 0x23EC},
    {0x23F0, 0x23F0}, {0x23F3, 0x23F3}, {0x25FD, 0x25FE}, {0x2614, 0x2615},
    {0x2648, 0x2653}, {0x267F, 0x267F}, {0x2693, 0x2693}, {0x26A1, 0x26A1},
    {0x26AA, 0x26AB}, {0x26BD, 0x26BE}, {0x26C4, 0x26C5}, {0x26CE, 0x26CE},
    {0x26D4, 0x26D4}, {0x26EA, 0x26EA}, {0x26F2, 0x26F3}, {0x26F5, 0x26F5},
    {0x26FA, 0x26FA}, {0x26FD, 0x26FD}, {0x2705, 0x2705}, {0x270A, 0x270B},
    {0x2728, 0x2728}, {0x274C, 0x274C}, {0x274E, 0x274E}, {0x2753, 0x2755},
    {0x2757, 0x2757}, {0x2795, 0x2797}, {0x27B0, 0x27B0}, {0x27BF, 0x27BF},
    {0x2B1B, 0x2B1C}, {0x2B50, 0x2B50}, {0x2B55, 0x2B55}, {0x2E80, 0x303E},
    {0x3041, 0x3247}, {0x3250, 0x4DBF}, {0x4E00, 0xA4C6}, {0xA960, 0xA97C},
    {0xAC00, 0xD7A3}, {0xF900, 0xFAD9}, {0xFE10, 0xFE19}, {0xFE30, 0xFE6B},
    {0xFF01, 0xFF60}, {0xFFE0, 0xFFE6}, {0x16FE0, 0x1B2FB}, {0x1F004, 0x1F004},
    {0x1F0CF, 0x1F0CF}, {0x1F18E, 0x1F18E}, {0x1F191, 0x1F19A}, {0x1F200, 0x1F320},
    {0x1F32D, 0x1F335}, {0x1F337, 0x1F37C}, {0x1F37E, 0x1F393}, {0x1F3A0, 0x1F3CA},
    {0x1F3CF, 0x1F3D3}, {0x1F3E0, 0x1F3F0}, {0x1F3F4, 0x1F3F4}, {0x1F3F8, 0x1F43E},
    {0x1F440, 0x1F440}, {0x1F442, 0x1F4FC}, {0x1F4FF, 0x1F53D}, {0x1F54B, 0x1F54E},
    {0x1F550, 0x1F567}, {0x1F57A, 0x1F57A}, {0x1F595, 0x1F596}, {0x1F5A4, 0x1F5A4},
    {0x1F5FB, 0x1F64F}, {0x1F680, 0x1F6C5}, {0x1F6CC, 0x1F6CC}, {0x1F6D0, 0x1F6D2},
    {0x1F6D5, 0x1F6DF}, {0x1F6EB, 0x1F6EC}, {0x1F6F4, 0x1F6FC}, {0x1F7E0, 0x1F7F0},
    {0x1F90C, 0x1F93A}, {0x1F93C, 0x1F945}, {0x1F947, 0x1F9FF}, {0x1FA70, 0x1FAF6},
    {0x20000, 0x3134A},
};

// One code point of a line with its cell width and whether it counts as a blank where a line may
// break.
struct Cell
{
    QString text;  // one code point
    int width;
    bool blank;
};

QList<Cell> cellsOf(const QString &line)
{
    QList<Cell> cells;
    for (qsizetype i = 0; i < line.size();) {
        // A valid surrogate pair becomes one code point; a lone surrogate is kept as its own unit,
        // and len then advances by one.
        const char32_t cp = line.at(i).isHighSurrogate() && i + 1 < line.size() && line.at(i + 1).isLowSurrogate()
                                ? QChar::surrogateToUcs4(line.at(i), line.at(i + 1))
                                : line.at(i).unicode();
        const qsizetype len = cp > 0xFFFF ? 2 : 1;
        cells.append({line.mid(i, len), TextWrap::charWidth(cp), QChar::isSpace(cp)});
        i += len;
    }
    return cells;
}

QString joined(const QList<Cell> &cells, qsizetype from, qsizetype to)
{
    QString out;
    for (qsizetype i = from; i < to; ++i)
        out += cells.at(i).text;
    return out;
}

// Splits one overlong line: the head that fits and the rest (blanks at the
// break dropped).
std::pair<QString, QString> breakLine(const QList<Cell> &cells, int width)
{
    // Greedy fill: with a width of 5 and cells of widths 2, 2, 2, two cells fit, using 4.
    int used = 0;
    qsizetype fit = 0;  // cells that fit
    while (fit < cells.size() && used + cells.at(fit).width <= width) {
        used += cells.at(fit).width;
        ++fit;
    }
    if (fit == 0)
        fit = 1;  // a character wider than the line still goes somewhere
    qsizetype cut = fit;
    // The break moves back only when the cell after the fit is not blank; the search stops before
    // index 0, so a line with no earlier blank is cut inside the word at the fit.
    if (fit < cells.size() && !cells.at(fit).blank) {
        // prefer the last blank that fits, so words stay whole
        for (qsizetype i = fit - 1; i > 0; --i) {
            if (cells.at(i).blank) {
                cut = i;
                break;
            }
        }
    }
    // Trailing blanks of the head and leading blanks of the rest are dropped: "hello world" at
    // width 8 fits "hello wo", cuts back at the space (index 5) and gives "hello" and "world".
    qsizetype headEnd = cut;
    while (headEnd > 0 && cells.at(headEnd - 1).blank)
        --headEnd;
    qsizetype restStart = cut;
    while (restStart < cells.size() && cells.at(restStart).blank)
        ++restStart;
    if (headEnd == 0)  // nothing but blanks before the cut
        headEnd = cut;
    return {joined(cells, 0, headEnd), joined(cells, restStart, cells.size())};
}

}  // namespace

int TextWrap::charWidth(char32_t cp)
{
    // C0 and C1 control codes take no cells.
    if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0))
        return 0;
    const auto category = QChar::category(cp);
    if (category == QChar::Mark_NonSpacing || category == QChar::Mark_Enclosing || cp == 0x200B)
        return 0;
    // Everything below the first wide range is narrow, so the search is skipped.
    if (cp < kWide[0].first)
        return 1;
    // upper_bound finds the first range starting after cp, so only the range before it can contain
    // cp: for 0x4E2D that is 0x4E00 to 0xA4C6, giving 2.
    const auto it = std::upper_bound(std::begin(kWide), std::end(kWide), cp,
                                     [](char32_t value, const Range &range) { return value < range.first; });
    if (it != std::begin(kWide) && cp <= std::prev(it)->last)
        return 2;
    return 1;
}

int TextWrap::textWidth(const QString &text)
{
    int width = 0;
    for (const Cell &cell : cellsOf(text))
        width += cell.width;
    return width;
}

std::pair<QString, bool> TextWrap::wrap(const QString &text, double width, bool once)
{
    // Widths below 1 become 1 and fractions are dropped: 0.5 gives 1 cell per line, 7.9 gives 7.
    const int cells = std::max(1, static_cast<int>(std::floor(width)));
    const QStringList lines = text.split(QLatin1Char('\n'));
    QStringList out;
    bool wrapped = false;
    for (qsizetype n = 0; n < lines.size(); ++n) {
        QString line = lines.at(n);
        // A trailing carriage return is dropped so CRLF text splits into clean lines; the result
        // is joined with plain newlines.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // The remainder is re-measured each turn; breakLine always moves at least one cell into
        // the head, so the loop ends.
        while (textWidth(line) > cells) {
            auto [head, rest] = breakLine(cellsOf(line), cells);
            out.append(head);
            wrapped = true;
            line = rest;
            // With once, the remainder and every later line are appended as they are, even if they
            // are still too wide.
            if (once) {
                out.append(line);
                for (++n; n < lines.size(); ++n)
                    out.append(lines.at(n));
                return {out.join(QLatin1Char('\n')), true};
            }
        }
        out.append(line);
    }
    return {out.join(QLatin1Char('\n')), wrapped};
}

}  // namespace fluent
