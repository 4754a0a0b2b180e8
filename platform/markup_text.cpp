/*
 * Turns plain text into text that markup renderers show literally, replacing five special
 * characters in one pass and copying other bytes unchanged.
 */
#include "platform/markup_text.hpp"

namespace velmora {

std::string escapedForMarkup(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    // Input is read once and output never rescanned, so "<" gives "&lt;", while "&lt;" gives
    // "&amp;lt;".
    for (const char c : text) {
        switch (c) {
            case '&':
                escaped += "&amp;";
                break;
            case '<':
                escaped += "&lt;";
                break;
            case '>':
                escaped += "&gt;";
                break;
            case '"':
                escaped += "&quot;";
                break;
            case '\'':
                escaped += "&apos;";
                break;
            default:
                escaped += c;
        }
    }
    return escaped;
}

}  // namespace velmora
