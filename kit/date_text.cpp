/*
 * Builds an ICU formatter for the skeleton and locale, points it at the wanted zone and copies the
 * UTF-16 result into a QString; the result is empty when ICU cannot make the formatter.
 */
#include "kit/date_text.hpp"

#include <memory>

#include <unicode/datefmt.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

namespace velmora {

QString skeletonDateText(std::chrono::system_clock::time_point date, std::string_view skeleton,
                         const std::string& locale, const std::string& zone) {
    const icu::Locale where =
        locale.empty() ? icu::Locale::getDefault() : icu::Locale::createFromName(locale.c_str());
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::DateFormat> format(icu::DateFormat::createInstanceForSkeleton(
        icu::UnicodeString::fromUTF8(
            icu::StringPiece(skeleton.data(), static_cast<int32_t>(skeleton.size()))),
        where, status));
    if (U_FAILURE(status) || !format) {
        return {};
    }
    if (!zone.empty()) {
        // The formatter takes ownership of the zone. ICU answers an unknown zone ID with a GMT
        // zone, not null, so a misspelled name shifts the time instead of failing.
        format->adoptTimeZone(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(zone)));
    }
    // UDate is a double of milliseconds since the Unix epoch; anything finer in `date` is cut off.
    const auto milliseconds =
        std::chrono::duration_cast<std::chrono::milliseconds>(date.time_since_epoch()).count();
    icu::UnicodeString text;
    format->format(static_cast<UDate>(milliseconds), text);
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

}  // namespace velmora
