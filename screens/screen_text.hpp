#pragma once

#include <QString>

#include <string_view>

namespace velmora {

// Text that is already valid UTF-8 (the engine's localised titles and explanations, the
// classifier's texts); anything invalid becomes U+FFFD.
QString utf8Text(std::string_view utf8);

}  // namespace velmora
