#pragma once

#include <string>
#include <string_view>

namespace velmora {

// Text helpers over UTF-8, shared by the engine and the catalogue. File names are raw bytes;
// every function here first reads them as UTF-8 with invalid sequences replaced by U+FFFD, so
// the results are for comparing and showing, never for opening files. ASCII input takes a
// byte-only fast path.

bool isAscii(std::string_view text);

// The bytes as valid UTF-8, invalid sequences replaced by U+FFFD: the form shown to people.
std::string displayText(std::string_view bytes);

// The bytes as one line of display text, the one rule for every name, path, label or error a
// person sees: `displayText`, then control characters (C0, DEL, C1) and the line and paragraph
// separators U+2028 and U+2029 replaced by U+FFFD, so a crafted name can neither break a line
// nor hide.
std::string shownLine(std::string_view bytes);

// Canonical composition (NFC): canonically equivalent strings give the same bytes.
std::string canonicalForm(std::string_view text);

// Whether two strings are canonically equivalent ("é" precomposed equals "e" + combining acute).
bool canonicallyEqual(std::string_view a, std::string_view b);

// Lowercased by Unicode's locale-independent rules, in canonical form.
std::string lowercased(std::string_view text);

// Full case folding in canonical form: two strings that differ only by case fold alike. For
// case-insensitive matching ("contains", "equals ignoring case").
std::string caseFolded(std::string_view text);

// The text with its first character (a whole grapheme, as a reader sees it) uppercased by
// Unicode's locale-independent rules and the rest unchanged: "acme" gives "Acme".
std::string uppercasedFirstCharacter(std::string_view text);

}  // namespace velmora
