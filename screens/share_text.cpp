/*
 * Formats a fraction as a percentage through ICU, first replacing an empty name, "C" or "POSIX"
 * with "en" so those locales get English formatting.
 */
#include "screens/share_text.hpp"

#include <QLocale>

#include <string>

#include "engine/system/percent_format.hpp"

namespace velmora {

QString shareText(double fraction, const QString& localeName) {
    std::string name = localeName.toStdString();
    if (name.empty() || name == "C" || name == "POSIX") {
        name = "en";
    }
    return QString::fromStdString(formatPercent(fraction, 0, 1, name));
}

QString shareText(double fraction) {
    return shareText(fraction, QLocale().name());
}

}  // namespace velmora
