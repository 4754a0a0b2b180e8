#include "map/geometry/label_text.hpp"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>
#include <unicode/utext.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/unicode_text.hpp"

namespace velmora {
namespace {

// Byte offsets of the grapheme boundaries of valid UTF-8 text, the first (0) left out, up to
// `limit` of them; ASCII text without CR LF pairs has one per byte.
std::vector<std::size_t> boundaries(std::string_view text, std::size_t limit) {
    std::vector<std::size_t> result;
    if (isAscii(text) && text.find("\r\n") == std::string_view::npos) {
        for (std::size_t i = 1; i <= text.size() && result.size() < limit; ++i) {
            result.push_back(i);
        }
        return result;
    }
    UErrorCode status = U_ZERO_ERROR;
    UText* utext =
        utext_openUTF8(nullptr, text.data(), static_cast<std::int64_t>(text.size()), &status);
    std::unique_ptr<icu::BreakIterator> it(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status) || !it) {
        utext_close(utext);
        // Without ICU's data every code point counts as a character.
        for (std::size_t i = 1; i <= text.size() && result.size() < limit; ++i) {
            if (i == text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
                result.push_back(i);
            }
        }
        return result;
    }
    it->setText(utext, status);
    it->first();
    for (std::int32_t next = it->next(); next != icu::BreakIterator::DONE && result.size() < limit;
         next = it->next()) {
        result.push_back(static_cast<std::size_t>(next));
    }
    utext_close(utext);
    return result;
}

}  // namespace

std::size_t perceivedLength(std::string_view text) {
    return boundaries(text, text.size()).size();
}

std::string truncatedLabel(std::string_view text, std::size_t maxCharacters,
                           std::size_t keepCharacters) {
    const auto cuts = boundaries(text, maxCharacters + 1);
    if (cuts.size() <= maxCharacters) {
        return std::string(text);
    }
    const std::size_t end = keepCharacters == 0 ? 0 : cuts[keepCharacters - 1];
    return std::string(text.substr(0, end)) + "\u2026";
}

}  // namespace velmora
