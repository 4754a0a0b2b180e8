/*
 * Formats a fraction as a percentage through ICU, in the named locale or in ICU's default one when
 * the name is empty.
 */
#include "engine/system/percent_format.hpp"

#include <unicode/locid.h>
#include <unicode/numfmt.h>
#include <unicode/unistr.h>

#include <cmath>
#include <cstdio>
#include <memory>

namespace velmora {

std::string formatPercent(double fraction, int minimumDigits, int maximumDigits,
                          const std::string& localeName) {
    if (!std::isfinite(fraction)) {
        return "–";
    }
    const icu::Locale locale =
        localeName.empty() ? icu::Locale::getDefault() : icu::Locale(localeName.c_str());
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::NumberFormat> format(
        icu::NumberFormat::createPercentInstance(locale, status));
    if (U_FAILURE(status) || !format) {
        // Without ICU's data: English digits, rounded to the most digits asked for.
        char text[64];
        // `minimumDigits` plays no part here, and trailing zeros stay: 0.5 with at most 2 digits
        // gives "50.00%".
        std::snprintf(text, sizeof text, "%.*f%%", maximumDigits, fraction * 100);
        return text;
    }
    format->setMinimumFractionDigits(minimumDigits);
    format->setMaximumFractionDigits(maximumDigits);
    icu::UnicodeString text;
    // The percent format multiplies by 100 itself, so the fraction goes in unscaled, unlike in the
    // fallback above.
    format->format(fraction, text);
    std::string utf8;
    text.toUTF8String(utf8);
    return utf8;
}

}  // namespace velmora
