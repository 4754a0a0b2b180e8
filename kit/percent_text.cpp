/*
 * Formats a fraction as a percentage through ICU in its default locale, or as a plain rounded
 * number when ICU gives no formatter.
 */
#include "kit/percent_text.hpp"

#include <cmath>
#include <memory>

#include <unicode/numfmt.h>
#include <unicode/unistr.h>

namespace velmora {

QString percentText(double fraction, int fractionDigits) {
    if (!std::isfinite(fraction)) {
        return QStringLiteral("–");
    }
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::NumberFormat> format(icu::NumberFormat::createPercentInstance(status));
    if (U_FAILURE(status) || !format) {
        return QString::number(std::round(fraction * 100)) + QLatin1Char('%');
    }
    format->setMinimumFractionDigits(fractionDigits);
    format->setMaximumFractionDigits(fractionDigits);
    icu::UnicodeString text;
    format->format(fraction, text);
    // Both sides use UTF-16 units; the length is passed because ICU's buffer need not be
    // null-terminated.
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

}  // namespace velmora
