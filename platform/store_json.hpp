#pragma once

#include <nlohmann/json.hpp>
#include <string_view>

namespace velmora {

// How deep the JSON of a store (the preferences, the scan history) may nest. Ours nest three
// levels at most. The JSON library copies and writes values recursively, so a crafted file
// nested a hundred thousand levels deep would overflow the stack of every later read or write.
inline constexpr int maxStoreNesting = 16;

// A store's text parsed, or a discarded value (`is_discarded()`) when it is not JSON or nests
// deeper than `maxStoreNesting`. Deeper values are dropped as the parser meets them, so such a
// file is never built in memory. Throws nothing.
nlohmann::json parseStoreJson(std::string_view text);

}  // namespace velmora
