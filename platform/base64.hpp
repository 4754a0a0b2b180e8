#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// Standard Base64 (RFC 4648, section 4) with padding and no line breaks: the form the stores
// keep byte data in.
std::string base64Encoded(std::string_view bytes);

// The bytes, or nothing when `text` is not strict Base64: a length that is a multiple of 4,
// only the standard alphabet, '=' only as the last one or two characters, no whitespace.
std::optional<std::string> base64Decoded(std::string_view text);

}  // namespace velmora
