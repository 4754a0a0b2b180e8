/*
 * Compares and slices names by user-perceived character, with offsets and sizes in bytes. Simple
 * ASCII cases are answered from the bytes alone; the rest go to ICU through one iterator kept per
 * thread. The prefix, suffix and substring tests match bytes first, then ask the boundary test
 * whether the match splits a character. The number and white-space tests decode code points and
 * need no iterator.
 */
#include "catalogue/name_text.hpp"

#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/utext.h>
#include <unicode/utf8.h>

#include <memory>

#include "platform/unicode_text.hpp"

namespace velmora::detail {
namespace {

bool isAsciiByte(char c) {
    return static_cast<unsigned char>(c) < 0x80;
}

// One character break iterator per thread: creating one costs far more than using it.
class CharacterBreaks {
  public:
    // Whether ICU says `offset` is a boundary; the fast paths have already been tried.
    bool isBoundary(std::string_view text, std::size_t offset) {
        // Without a working iterator the offset counts as a boundary, so matching falls back to
        // plain byte comparison.
        if (!attach(text)) {
            return true;
        }
        return iterator_->isBoundary(static_cast<std::int32_t>(offset)) != 0;
    }

    // Byte offset of the boundary after `offset`.
    std::size_t following(std::string_view text, std::size_t offset) {
        if (!attach(text)) {
            return text.size();
        }
        const std::int32_t next = iterator_->following(static_cast<std::int32_t>(offset));
        return next == icu::BreakIterator::DONE ? text.size() : static_cast<std::size_t>(next);
    }

    // Counts the boundaries after the start, so empty text gives 0. If ICU fails, the result is
    // the byte count.
    std::size_t count(std::string_view text) {
        if (!attach(text)) {
            return text.size();
        }
        std::size_t characters = 0;
        iterator_->first();
        while (iterator_->next() != icu::BreakIterator::DONE) {
            ++characters;
        }
        return characters;
    }

    ~CharacterBreaks() { utext_close(utext_); }

  private:
    // Must run before every query: the iterator reads the caller's bytes in place, and text from
    // an earlier call may no longer exist.
    bool attach(std::string_view text) {
        UErrorCode status = U_ZERO_ERROR;
        if (!iterator_) {
            iterator_.reset(
                icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
            if (U_FAILURE(status)) {
                iterator_.reset();
                return false;
            }
        }
        status = U_ZERO_ERROR;
        // Passing the previous UText lets ICU reuse it; the first call passes null and gets a new
        // one, which the destructor closes.
        utext_ =
            utext_openUTF8(utext_, text.data(), static_cast<std::int64_t>(text.size()), &status);
        if (U_FAILURE(status)) {
            return false;
        }
        iterator_->setText(utext_, status);
        return U_SUCCESS(status);
    }

    std::unique_ptr<icu::BreakIterator> iterator_;
    UText* utext_ = nullptr;
};

CharacterBreaks& characterBreaks() {
    thread_local CharacterBreaks breaks;
    return breaks;
}

}  // namespace

std::size_t characterCount(std::string_view text) {
    // A carriage return rules out the byte count because CR LF is one character: "a\r\nb" has 4
    // bytes but 3 characters.
    if (isAscii(text) && text.find('\r') == std::string_view::npos) {
        return text.size();
    }
    return characterBreaks().count(text);
}

bool isCharacterBoundary(std::string_view text, std::size_t offset) {
    if (offset == 0 || offset >= text.size()) {
        return true;
    }
    const char before = text[offset - 1];
    const char after = text[offset];
    // Between two ASCII bytes, the only place without a boundary is inside CR LF.
    if (isAsciiByte(before) && isAsciiByte(after)) {
        return !(before == '\r' && after == '\n');
    }
    return characterBreaks().isBoundary(text, offset);
}

bool hasCharacterPrefix(std::string_view text, std::string_view prefix) {
    return text.starts_with(prefix) && isCharacterBoundary(text, prefix.size());
}

bool hasCharacterSuffix(std::string_view text, std::string_view suffix) {
    return text.ends_with(suffix) && isCharacterBoundary(text, text.size() - suffix.size());
}

std::string_view characterAt(std::string_view text, std::size_t offset) {
    if (offset >= text.size()) {
        return {};
    }
    // An ASCII byte stands alone only at the end or before another ASCII byte, since a combining
    // mark may follow: for "e" and U+0301 (2 bytes), ICU's boundary gives all 3 bytes.
    if (isAsciiByte(text[offset]) &&
        (offset + 1 == text.size() || (isAsciiByte(text[offset + 1]) && text[offset] != '\r'))) {
        return text.substr(offset, 1);
    }
    return text.substr(offset, characterBreaks().following(text, offset) - offset);
}

bool hasPrefixThenSeparator(std::string_view text, std::string_view prefix,
                            std::string_view separators) {
    if (!text.starts_with(prefix) || !isCharacterBoundary(text, prefix.size())) {
        return false;
    }
    // This is empty when the text equals the prefix, and CR LF has two bytes, so neither counts as
    // a separator.
    const std::string_view next = characterAt(text, prefix.size());
    return next.size() == 1 && separators.find(next[0]) != std::string_view::npos;
}

bool containsCharacters(std::string_view text, std::string_view needle) {
    // Moves on one byte after a rejected match, so overlapping ones are found. In "e", U+0301,
    // "e", the needle "e" fails at 0, where it ends inside a character, and succeeds at 3.
    for (std::size_t at = text.find(needle); at != std::string_view::npos;
         at = text.find(needle, at + 1)) {
        if (isCharacterBoundary(text, at) && isCharacterBoundary(text, at + needle.size())) {
            return true;
        }
    }
    return false;
}

bool isNumberCharacter(std::string_view character) {
    if (character.empty()) {
        return false;
    }
    if (character.size() == 1) {
        return character[0] >= '0' && character[0] <= '9';
    }
    std::int32_t offset = 0;
    UChar32 codePoint = 0;
    U8_NEXT(reinterpret_cast<const std::uint8_t*>(character.data()), offset,
            static_cast<std::int32_t>(character.size()), codePoint);
    // U8_NEXT gives a negative value for ill-formed bytes, which are then no number.
    return codePoint >= 0 && u_getIntPropertyValue(codePoint, UCHAR_NUMERIC_TYPE) != U_NT_NONE;
}

std::string withoutSpaces(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    std::int32_t offset = 0;
    const auto length = static_cast<std::int32_t>(text.size());
    while (offset < length) {
        const std::int32_t start = offset;
        UChar32 codePoint = 0;
        U8_NEXT(reinterpret_cast<const std::uint8_t*>(text.data()), offset, length, codePoint);
        // Ill-formed bytes are kept as they stand.
        if (codePoint < 0 || !u_isUWhiteSpace(codePoint)) {
            result.append(text.substr(static_cast<std::size_t>(start),
                                      static_cast<std::size_t>(offset - start)));
        }
    }
    return result;
}

std::string_view deletingPathExtension(std::string_view name) {
    // "a.tar.gz" becomes "a.tar", and ".profile" becomes empty.
    const std::size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? name : name.substr(0, dot);
}

}  // namespace velmora::detail
