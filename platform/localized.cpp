/*
 * Looks up user-facing text and fills in its numbered placeholders. The lookup returns its
 * argument, and a source text is looked up before its value goes in, so the value never becomes
 * part of the key.
 */
#include "platform/localized.hpp"

namespace velmora {

std::string_view localized(std::string_view english) {
    // No translation is installed yet: English is the only table.
    return english;
}

std::string_view textLanguage() {
    return "en";
}

std::string fillPlaceholders(std::string_view text,
                             std::initializer_list<std::string_view> values) {
    std::string filled;
    filled.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // "%2 of %1" with the values "5" and "3" gives "3 of 5". A "%0" or a final "%" is copied
        // as it stands.
        if (text[i] == '%' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9') {
            const auto index = static_cast<std::size_t>(text[i + 1] - '1');
            if (index < values.size()) {
                filled += values.begin()[index];
            }
            ++i;
        } else {
            filled += text[i];
        }
    }
    return filled;
}

std::string shownText(const SourceText& text) {
    const std::string_view looked = localized(text.english);
    return text.takesValue ? fillPlaceholders(looked, {text.value}) : std::string(looked);
}

}  // namespace velmora
