#pragma once
// The one way JSON text from outside (the hub, the web API, the login
// service) is read. Text nested deeper than the limit is refused like any
// malformed text before a value is built, so neither the parse nor code
// that later walks the value recursively can run out of stack.
#include <nlohmann/json.hpp>

#include <optional>
#include <string_view>

namespace kora {

// Arrays and objects inside one another, the outermost counting as 1.
inline constexpr int kJsonMaxDepth = 128;

// The text's deepest nesting stays within maxDepth (strings are skipped; the
// text need not be valid JSON otherwise).
bool jsonDepthWithin(std::string_view text, int maxDepth = kJsonMaxDepth);

// The value, or nothing for text that is not JSON or nests too deeply.
std::optional<nlohmann::ordered_json> parseJson(std::string_view text, int maxDepth = kJsonMaxDepth);

// Feeds the text to a SAX handler (nlohmann's event interface) after the
// depth check; false when the text is refused or the handler stopped.
template <typename Sax>
bool parseJsonSax(std::string_view text, Sax &handler, int maxDepth = kJsonMaxDepth)
{
    if (!jsonDepthWithin(text, maxDepth))
        return false;
    return nlohmann::ordered_json::sax_parse(text.begin(), text.end(), &handler);
}

}  // namespace kora
