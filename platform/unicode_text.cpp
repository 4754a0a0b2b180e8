/*
 * Compares, changes case and prepares for display UTF-8 text, using ICU for what lies outside
 * ASCII. Most functions test isAscii first and return early with plain byte work; otherwise the
 * text goes through fromUtf8 into UTF-16, is changed there, and comes back through toUtf8. The
 * comparing and case functions also pass it through composed, so that equivalent spellings end as
 * the same bytes. No state is kept between calls.
 */
#include "platform/unicode_text.hpp"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

namespace velmora {
namespace {

icu::UnicodeString fromUtf8(std::string_view text) {
    // ICU's UTF-8 reader replaces each invalid sequence with U+FFFD.
    return icu::UnicodeString::fromUTF8(
        icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())));
}

std::string toUtf8(const icu::UnicodeString& text) {
    std::string result;
    text.toUTF8String(result);
    return result;
}

// Falls back to the text as given when ICU has no normalizer or reports a failure, so callers get
// a usable string that may then not be composed.
icu::UnicodeString composed(const icu::UnicodeString& text) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status) || nfc == nullptr) {
        return text;
    }
    icu::UnicodeString result = nfc->normalize(text, status);
    return U_FAILURE(status) ? text : result;
}

char asciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

bool isAscii(std::string_view text) {
    // Eight bytes at a time: names are checked on every classification.
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t word = 0;
        // memcpy reads the eight bytes at any alignment, which a cast to a 64-bit pointer would
        // not allow.
        std::memcpy(&word, text.data() + i, 8);
        // The mask holds the top bit of each byte, set only in values of 0x80 and above, so the
        // byte order of the machine does not matter.
        if ((word & 0x8080808080808080ULL) != 0) {
            return false;
        }
    }
    // Checks the last zero to seven bytes: of 11 bytes, the word loop takes eight and this one
    // three.
    for (; i < text.size(); ++i) {
        if (static_cast<unsigned char>(text[i]) >= 0x80) {
            return false;
        }
    }
    return true;
}

std::string displayText(std::string_view bytes) {
    if (isAscii(bytes)) {
        return std::string(bytes);
    }
    return toUtf8(fromUtf8(bytes));
}

std::string shownLine(std::string_view bytes) {
    // Runs first because the byte patterns below count on valid UTF-8, where 0xC2 and 0xE2 are
    // lead bytes and never the middle of another character.
    const std::string text = displayText(bytes);
    constexpr std::string_view replacement = "\xEF\xBF\xBD";
    std::string line;
    line.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        const auto next = [&](std::size_t ahead) {
            // Past the end this gives 0, which matches none of the patterns, so the tests need no
            // length check of their own.
            return i + ahead < text.size() ? static_cast<unsigned char>(text[i + ahead]) : 0;
        };
        // In valid UTF-8: C1 controls are C2 80 ... C2 9F, the separators E2 80 A8 and E2 80 A9.
        std::size_t width = 0;
        if (c < 0x20 || c == 0x7F) {
            width = 1;
        } else if (c == 0xC2 && next(1) >= 0x80 && next(1) <= 0x9F) {
            width = 2;
        } else if (c == 0xE2 && next(1) == 0x80 && (next(2) == 0xA8 || next(2) == 0xA9)) {
            width = 3;
        }
        if (width == 0) {
            line += text[i];
        } else {
            line += replacement;
            // The loop adds the last step itself: a separator of three bytes at index 4 moves i to
            // 6, then to 7, and leaves one replacement character.
            i += width - 1;
        }
    }
    return line;
}

std::string canonicalForm(std::string_view text) {
    if (isAscii(text)) {
        return std::string(text);
    }
    return toUtf8(composed(fromUtf8(text)));
}

bool canonicallyEqual(std::string_view a, std::string_view b) {
    if (a == b) {
        return true;
    }
    // ASCII is unchanged by composition, so two different ASCII strings cannot be equivalent. With
    // only one ASCII side the full comparison is still needed: the Kelvin sign U+212A composes to
    // a plain "K".
    if (isAscii(a) && isAscii(b)) {
        return false;
    }
    return canonicalForm(a) == canonicalForm(b);
}

std::string lowercased(std::string_view text) {
    if (isAscii(text)) {
        std::string result(text);
        std::transform(result.begin(), result.end(), result.begin(), asciiLower);
        return result;
    }
    icu::UnicodeString unicode = fromUtf8(text);
    unicode.toLower(icu::Locale::getRoot());
    // Composed after the change, because lowercasing can leave a sequence that is not in canonical
    // form.
    return toUtf8(composed(unicode));
}

std::string caseFolded(std::string_view text) {
    if (isAscii(text)) {
        std::string result(text);
        std::transform(result.begin(), result.end(), result.begin(), asciiLower);
        return result;
    }
    // Composed before folding so equivalent spellings enter alike, and again after it because
    // folding can split a character: U+01F0 folds to "j" and a combining caron, which the second
    // pass joins again.
    icu::UnicodeString unicode = composed(fromUtf8(text));
    unicode.foldCase();
    return toUtf8(composed(unicode));
}

std::string uppercasedFirstCharacter(std::string_view text) {
    if (text.empty()) {
        return {};
    }
    if (static_cast<unsigned char>(text.front()) < 0x80) {
        std::string result(text);
        if (result.front() >= 'a' && result.front() <= 'z') {
            result.front() = static_cast<char>(result.front() - 'a' + 'A');
        }
        // A combining mark after an ASCII letter still belongs to it; uppercasing the letter
        // alone is the same as uppercasing the pair.
        return result;
    }
    icu::UnicodeString unicode = fromUtf8(text);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> characters(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    // Counts UTF-16 units, not bytes, and is set anew in both branches below.
    std::int32_t end = 1;
    if (U_SUCCESS(status) && characters != nullptr) {
        characters->setText(unicode);
        // The first boundary after the start is the end of the first grapheme, so marks that
        // follow the base character are included.
        const std::int32_t next = characters->next();
        end = next == icu::BreakIterator::DONE ? unicode.length() : next;
    } else {
        // Without a break iterator, steps over one code point, which keeps a surrogate pair whole
        // but leaves combining marks in the rest.
        end = unicode.moveIndex32(0, 1);
    }
    icu::UnicodeString first = unicode.tempSubString(0, end);
    // Only the first part is changed, and it may grow: "ßa" gives "SSa". The rest is still cut
    // from the unchanged text at the old index.
    first.toUpper(icu::Locale::getRoot());
    return toUtf8(first) + toUtf8(unicode.tempSubString(end));
}

}  // namespace velmora
