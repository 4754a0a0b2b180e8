#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Name comparison for the leftover search. Inputs are in canonical form (`canonicalForm` or
// `lowercased` of platform/unicode_text.hpp), so canonically equivalent names are equal bytes;
// what is left is to compare whole user-perceived characters: a prefix or a suffix counts only
// when it ends on a character boundary, so "e" is no prefix of "e" + a combining accent. ASCII
// takes byte-only paths.
namespace velmora::detail {

// Number of user-perceived characters (grapheme clusters).
std::size_t characterCount(std::string_view text);

// Whether byte offset `offset` of `text` falls between two user-perceived characters (both ends
// count as boundaries).
bool isCharacterBoundary(std::string_view text, std::size_t offset);

// Whether the first characters of `text` are those of `prefix`.
bool hasCharacterPrefix(std::string_view text, std::string_view prefix);

// Whether the last characters of `text` are those of `suffix`.
bool hasCharacterSuffix(std::string_view text, std::string_view suffix);

// The user-perceived character that starts at byte `offset` (at a boundary); empty at the end.
std::string_view characterAt(std::string_view text, std::size_t offset);

// Whether `text` begins with `prefix` and the character after it is one of the one-byte
// characters in `separators`.
bool hasPrefixThenSeparator(std::string_view text, std::string_view prefix,
                            std::string_view separators);

// Whether `needle` occurs in `text` on character boundaries.
bool containsCharacters(std::string_view text, std::string_view needle);

// Whether a character (from `characterAt`) is a number: its first code point has a Unicode
// numeric type.
bool isNumberCharacter(std::string_view character);

// The text without its Unicode white-space characters.
std::string withoutSpaces(std::string_view text);

// The name less its last "." and what follows; unchanged when it has no ".".
std::string_view deletingPathExtension(std::string_view name);

}  // namespace velmora::detail
