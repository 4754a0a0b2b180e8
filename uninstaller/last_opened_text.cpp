/*
 * Turns the time since an application was last used into a phrase. `lastOpenedText` settles a
 * missing date and the first day by itself; for the rest, `offsetAndUnit` picks a count and a
 * unit, and ICU words them in the current locale.
 */
#include "uninstaller/last_opened_text.hpp"

#include <unicode/locid.h>
#include <unicode/reldatefmt.h>
#include <unicode/unistr.h>

#include <QLocale>
#include <memory>

#include "kit/display_text.hpp"

namespace velmora {
namespace {

constexpr std::int64_t day = 86'400;

// The largest unit that fits, as a platform's relative-date style picks it.
std::pair<double, URelativeDateTimeUnit> offsetAndUnit(std::int64_t elapsedSeconds) {
    // Whole units, rounded down: eight days are one week ago.
    const std::int64_t days = elapsedSeconds / day;
    // The limits meet without a count of zero: 30 days are 4 weeks, 31 days are 31 / 30 = 1 month,
    // 364 days are 12 months and 365 days are 1 year.
    std::int64_t count = days;
    URelativeDateTimeUnit unit = UDAT_REL_UNIT_DAY;
    if (days >= 365) {
        count = days / 365;
        unit = UDAT_REL_UNIT_YEAR;
    } else if (days >= 31) {
        count = days / 30;
        unit = UDAT_REL_UNIT_MONTH;
    } else if (days >= 7) {
        count = days / 7;
        unit = UDAT_REL_UNIT_WEEK;
    }
    // ICU reads a negative offset as the past: -1 day is "yesterday" in English, where 1 would be
    // "tomorrow".
    return {-static_cast<double>(count), unit};
}

QString relativeText(std::int64_t elapsedSeconds) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale(QLocale().name().toStdString().c_str());
    icu::RelativeDateTimeFormatter formatter(locale, nullptr, UDAT_STYLE_LONG,
                                             UDISPCTX_CAPITALIZATION_NONE, status);
    if (U_FAILURE(status)) {
        return {};
    }
    const auto [offset, unit] = offsetAndUnit(elapsedSeconds);
    icu::UnicodeString text;
    formatter.format(offset, unit, text, status);
    if (U_FAILURE(status)) {
        return {};
    }
    // Both string types hold UTF-16, so the units are taken over as they are; QString copies them
    // before `text` goes out of scope.
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

}  // namespace

std::optional<QString> lastOpenedText(std::optional<std::chrono::system_clock::time_point> lastUsed,
                                      std::chrono::system_clock::time_point now) {
    if (!lastUsed) {
        return std::nullopt;
    }
    const std::int64_t elapsed =
        std::chrono::duration_cast<std::chrono::seconds>(now - *lastUsed).count();
    // A date in the future gives a negative `elapsed` and ends here too, so `relativeText` is only
    // asked about one whole day or more.
    if (elapsed < day) {
        return uiText("Opened today");
    }
    return uiText("Opened %1", {relativeText(elapsed)});
}

}  // namespace velmora
