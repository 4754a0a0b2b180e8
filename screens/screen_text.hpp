#pragma once

#include <QString>

#include <string_view>

namespace velmora {

// Every user-facing text of the screens passes through here, so that a translation can replace
// it; `english` must be a literal.
QString screenText(std::string_view english);

// A localised text with its placeholder "%1" replaced by `value` (a "%1" inside the value stays).
QString screenText(std::string_view english, const QString& value);

// Text that is already valid UTF-8 (the engine's localised titles and explanations).
QString utf8Text(std::string_view utf8);

}  // namespace velmora
