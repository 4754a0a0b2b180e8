#pragma once

#include <string_view>

namespace velmora {

// Every user-facing text of the engine and the catalogue passes through here, so that a
// translation can replace it. English is the source; `english` must have static storage
// (a literal), and the returned view is valid for the life of the process.
std::string_view localized(std::string_view english);

}  // namespace velmora
