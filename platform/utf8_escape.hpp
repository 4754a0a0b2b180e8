#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// Raw bytes (paths, file names) kept exactly in stores whose format is UTF-8 text (JSON).

// Whether `bytes` is well-formed UTF-8 (RFC 3629: no overlong forms, no surrogates, nothing
// above U+10FFFF). NUL is valid.
bool isValidUtf8(std::string_view bytes);

// `bytes` as valid UTF-8 text: each byte that is not part of a valid sequence, and each NUL, is
// written as U+0000 followed by its two lowercase hexadecimal digits. Valid UTF-8 without NUL
// (every real path) is returned unchanged, and `unescapedUtf8` gives back the exact bytes.
std::string escapedUtf8(std::string_view bytes);

// The bytes `escapedUtf8` was given; nothing when a U+0000 is not followed by two lowercase
// hexadecimal digits.
std::optional<std::string> unescapedUtf8(std::string_view text);

}  // namespace velmora
