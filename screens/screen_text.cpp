#include "screens/screen_text.hpp"

#include <string>

#include "platform/localized.hpp"

namespace velmora {

QString screenText(std::string_view english) {
    return utf8Text(localized(english));
}

QString utf8Text(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

QString screenText(std::string_view english, const QString& value) {
    const std::string utf8 = value.toStdString();
    return QString::fromStdString(fillPlaceholders(localized(english), {utf8}));
}

}  // namespace velmora
