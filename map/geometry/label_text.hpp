#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace velmora {

// Number of user-perceived characters (grapheme clusters) of UTF-8 text.
std::size_t perceivedLength(std::string_view text);

// `text` whole when it has at most `maxCharacters` user-perceived characters; otherwise its first
// `keepCharacters` followed by "…". Never splits a character.
std::string truncatedLabel(std::string_view text, std::size_t maxCharacters,
                           std::size_t keepCharacters);

}  // namespace velmora
