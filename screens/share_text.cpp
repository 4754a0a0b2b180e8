#include "screens/share_text.hpp"

#include <unicode/locid.h>
#include <unicode/numfmt.h>
#include <unicode/unistr.h>

#include <QLocale>

#include <cmath>
#include <memory>
#include <string>

namespace velmora {

QString shareText(double fraction, const QString& localeName) {
    std::string name = localeName.toStdString();
    if (name.empty() || name == "C" || name == "POSIX") {
        name = "en";
    }
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::NumberFormat> format(
        icu::NumberFormat::createPercentInstance(icu::Locale(name.c_str()), status));
    if (U_FAILURE(status) || !format) {
        const double percent = std::round(fraction * 1000) / 10;
        return QString::number(percent, 'g', 16) + QLatin1Char('%');
    }
    format->setMinimumFractionDigits(0);
    format->setMaximumFractionDigits(1);
    icu::UnicodeString text;
    format->format(fraction, text);
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

QString shareText(double fraction) {
    return shareText(fraction, QLocale().name());
}

}  // namespace velmora
