#pragma once

#include <string>
#include <string_view>

namespace velmora {

// `text` with &, <, >, " and ' written as entities, so that a receiver that renders markup (a
// notification server, a rich-text label) shows it as written and never as markup.
std::string escapedForMarkup(std::string_view text);

}  // namespace velmora
