/*
 * Parses JSON text only after a cheap scan that counts bracket nesting, so text nested too deeply
 * is refused before nlohmann builds any value.
 */
#include "kit/core/JsonParse.h"

namespace kora {

bool jsonDepthWithin(std::string_view text, int maxDepth)
{
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Inside a string, a backslash skips the next character, so \" does not end the string,
        // and brackets inside strings are never counted.
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        switch (c) {
        case '"':
            inString = true;
            break;
        case '[':
        case '{':
            // With maxDepth 2, the text "[[[" fails at its third bracket, even though it is not
            // yet complete.
            if (++depth > maxDepth)
                return false;
            break;
        case ']':
        case '}':
            --depth;
            break;
        default:
            break;
        }
    }
    return true;
}

std::optional<nlohmann::ordered_json> parseJson(std::string_view text, int maxDepth)
{
    if (!jsonDepthWithin(text, maxDepth))
        return std::nullopt;
    // With exceptions turned off, malformed text yields a discarded value instead of throwing.
    auto value = nlohmann::ordered_json::parse(text.begin(), text.end(), nullptr, false);
    if (value.is_discarded())
        return std::nullopt;
    return value;
}

}  // namespace kora
