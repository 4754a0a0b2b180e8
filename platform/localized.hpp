#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace velmora {

// Every user-facing text of the engine and the catalogue passes through here, so that a
// translation can replace it. English is the source; `english` must have static storage
// (a literal), and the returned view is valid for the life of the process.
std::string_view localized(std::string_view english);

// A localized text with its placeholders "%1" to "%9" replaced by `values` in one pass, so a
// value that itself contains "%2" is left as it is. A translation may reorder the placeholders;
// one without a value is dropped.
std::string fillPlaceholders(std::string_view text, std::initializer_list<std::string_view> values);

}  // namespace velmora
