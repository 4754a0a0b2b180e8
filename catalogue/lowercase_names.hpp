#pragma once

#include <functional>
#include <set>
#include <string>

namespace velmora {

// A set of lowercased names, searchable by `std::string_view` without a copy.
using LowercaseNames = std::set<std::string, std::less<>>;

}  // namespace velmora
