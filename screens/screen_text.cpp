/*
 * Decodes by explicit length, since a view needs no terminating null.
 */
#include "screens/screen_text.hpp"

namespace velmora {

QString utf8Text(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

}  // namespace velmora
