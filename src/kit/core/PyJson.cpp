#include "kit/core/PyJson.h"

#include "kit/core/JsonParse.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace kora {
namespace {

// Writes four lowercase hex digits of the low 16 bits.
void appendEscape(std::string &out, unsigned unit)
{
    char buf[8];
    std::snprintf(buf, sizeof buf, "\\u%04x", unit & 0xFFFF);
    out += buf;
}

// Next code point of a UTF-8 text; a malformed byte reads as U+FFFD.
char32_t nextCodePoint(const std::string &s, size_t &i)
{
    // Advances i past the bytes it consumes; a plain ASCII byte takes one step.
    const auto b0 = static_cast<unsigned char>(s[i]);
    // Gives the 6 payload bits of the k-th continuation byte, or -1 when that byte lies past the
    // end or is not of the form 10xxxxxx.
    auto cont = [&](size_t k) -> int {
        if (i + k >= s.size())
            return -1;
        const auto b = static_cast<unsigned char>(s[i + k]);
        return (b & 0xC0) == 0x80 ? (b & 0x3F) : -1;
    };
    if (b0 < 0x80) {
        i += 1;
        return b0;
    }
    int need = 0;
    char32_t cp = 0;
    // The lead byte gives the number of continuation bytes; for C3 A9, need is 1 and cp starts at
    // 0x03, then becomes (0x03<<6)|0x29 = 0xE9.
    if ((b0 & 0xE0) == 0xC0) {
        need = 1;
        cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        need = 2;
        cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        need = 3;
        cp = b0 & 0x07;
    } else {
        // A stray continuation byte, or a byte from F8 up, stands for U+FFFD.
        i += 1;
        return 0xFFFD;
    }
    for (int k = 1; k <= need; ++k) {
        const int c = cont(size_t(k));
        if (c < 0) {
            // Only the lead byte is consumed, so the bytes after it are read again as characters
            // of their own.
            i += 1;
            return 0xFFFD;
        }
        cp = (cp << 6) | char32_t(c);
    }
    i += size_t(need) + 1;
    return cp;
}

template <typename Json>
void dumpValue(const Json &v, std::string &out, int depth = 0)
{
    using nlohmann::detail::value_t;
    // Values read from outside never nest deeper; the walk stays within the stack.
    if ((v.is_array() || v.is_object()) && ++depth > kJsonMaxDepth)
        throw std::length_error("JSON value nested too deeply to write");
    // Discarded and binary values are written as null.
    switch (v.type()) {
    case value_t::null:
    case value_t::discarded:
    case value_t::binary:
        out += "null";
        break;
    case value_t::boolean:
        out += v.template get<bool>() ? "true" : "false";
        break;
    case value_t::number_integer:
        out += std::to_string(v.template get<std::int64_t>());
        break;
    case value_t::number_unsigned:
        out += std::to_string(v.template get<std::uint64_t>());
        break;
    case value_t::number_float:
        out += pyJsonFloat(v.template get<double>());
        break;
    case value_t::string:
        out += pyJsonString(v.template get_ref<const std::string &>());
        break;
    case value_t::array: {
        out += '[';
        bool first = true;
        for (const auto &item : v) {
            if (!first)
                out += ", ";
            first = false;
            dumpValue(item, out, depth);
        }
        out += ']';
        break;
    }
    case value_t::object: {
        out += '{';
        bool first = true;
        for (auto it = v.begin(); it != v.end(); ++it) {
            if (!first)
                out += ", ";
            first = false;
            // Keys are escaped exactly like string values.
            out += pyJsonString(it.key());
            out += ": ";
            dumpValue(it.value(), out, depth);
        }
        out += '}';
        break;
    }
    }
}

}  // namespace

std::string pyJsonString(const std::string &utf8)
{
    std::string out;
    out.reserve(utf8.size() + 2);
    out += '"';
    size_t i = 0;
    while (i < utf8.size()) {
        const char32_t cp = nextCodePoint(utf8, i);
        switch (cp) {
        case '"': out += "\\\""; continue;
        case '\\': out += "\\\\"; continue;
        case '\n': out += "\\n"; continue;
        case '\r': out += "\\r"; continue;
        case '\t': out += "\\t"; continue;
        case '\b': out += "\\b"; continue;
        case '\f': out += "\\f"; continue;
        default: break;
        }
        if (cp >= 0x20 && cp < 0x7F) {
            out += char(cp);
        } else if (cp > 0xFFFF) {
            const char32_t v = cp - 0x10000;
            appendEscape(out, 0xD800 | unsigned(v >> 10));
            appendEscape(out, 0xDC00 | unsigned(v & 0x3FF));
        } else {
            appendEscape(out, unsigned(cp));
        }
    }
    out += '"';
    return out;
}

std::string pyJsonFloat(double value)
{
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "Infinity" : "-Infinity";

    char buf[64];
    // Scientific format without a precision gives the shortest digits that read back as the same
    // double.
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    std::string sci(buf, res.ptr);
    const size_t ePos = sci.find('e');
    std::string mantissa = sci.substr(0, ePos);
    const int exponent = std::stoi(sci.substr(ePos + 1));
    std::string sign;
    if (!mantissa.empty() && mantissa[0] == '-') {
        sign = "-";
        mantissa.erase(0, 1);
    }
    std::string digits;
    for (char c : mantissa)
        if (c != '.')
            digits += c;

    // decpt is how many of the digits stand before the decimal point; 1234.5 arrives as
    // 1.2345e+03, so the digits are 12345 and decpt is 4, which gives "1234.5".
    const int decpt = exponent + 1;
    // 1e16 has decpt 17 and prints as "1e+16"; 1e-5 has decpt -4 and prints as "1e-05".
    if (decpt <= -4 || decpt > 16) {
        std::string out = sign + digits.substr(0, 1);
        if (digits.size() > 1)
            out += "." + digits.substr(1);
        char expBuf[16];
        std::snprintf(expBuf, sizeof expBuf, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
        return out + expBuf;
    }
    std::string out = sign;
    // 0.001 has decpt -2, giving "0." + "00" + "1"; 100.0 has digits "1" and decpt 3, giving
    // "100.0"; and 0.0 has decpt 1, giving "0.0".
    if (decpt <= 0) {
        out += "0." + std::string(size_t(-decpt), '0') + digits;
    } else if (size_t(decpt) >= digits.size()) {
        out += digits + std::string(size_t(decpt) - digits.size(), '0') + ".0";
    } else {
        out += digits.substr(0, size_t(decpt)) + "." + digits.substr(size_t(decpt));
    }
    return out;
}

// Both overloads run the same walk; only the container type, and with it the key order, differs.
std::string pyJsonDump(const nlohmann::ordered_json &value)
{
    std::string out;
    dumpValue(value, out);
    return out;
}

std::string pyJsonDump(const nlohmann::json &value)
{
    std::string out;
    dumpValue(value, out);
    return out;
}

// The dumped text is ASCII, so converting it as UTF-8 gives the same characters.
QString pyJsonText(const nlohmann::ordered_json &value)
{
    return QString::fromStdString(pyJsonDump(value));
}

}  // namespace kora
