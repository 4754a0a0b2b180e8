/*
 * Computes the widget's plain values without painting: the used share of a volume, gauge colours
 * for a share, texts, and the rows of the list. widgetRows() draws on the share and free-text
 * functions for each volume, and nothing here keeps state between calls.
 */
#include "widget/disk_widget_model.hpp"

#include <unicode/locid.h>
#include <unicode/numfmt.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/system/byte_formatter.hpp"
#include "platform/localized.hpp"

namespace velmora {

// 1000 total with 300 available gives 0.7. A total of zero or less gives 0 before the division,
// and the clamp turns more available than total into 0 and a negative available into 1.
double widgetUsedFraction(std::int64_t total, std::int64_t available) {
    if (total <= 0) {
        return 0;
    }
    // In doubles: the difference of two 64-bit counts may not fit 64 bits.
    const double used = static_cast<double>(total) - static_cast<double>(available);
    return std::clamp(used / static_cast<double>(total), 0.0, 1.0);
}

double widgetUsedFraction(const DiskEntry::Volume& volume) {
    return widgetUsedFraction(volume.total, volume.available);
}

WidgetGaugeColours widgetGaugeColours(double fraction) {
    // Both comparisons are strict, so exactly 0.9 falls to the middle pair and exactly 0.75 to the
    // last.
    if (fraction > 0.9) {
        return {{0.04, 0.75, 0.98}, {0.98, 0.75, 0.92}};
    }
    if (fraction > 0.75) {
        return {{0.12, 0.75, 0.99}, {0.07, 0.75, 0.97}};
    }
    return {{0.52, 0.65, 0.98}, {0.7, 0.55, 1.0}};
}

std::string widgetPercentText(double fraction, const std::string& localeName) {
    const icu::Locale locale =
        localeName.empty() ? icu::Locale::getDefault() : icu::Locale(localeName.c_str());
    // ICU calls do nothing when handed a failed status, so it must start as U_ZERO_ERROR.
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::NumberFormat> format(
        icu::NumberFormat::createPercentInstance(locale, status));
    if (U_FAILURE(status) || !format) {
        // Without a formatter the text ignores the locale: 0.704 becomes "70%".
        return std::to_string(static_cast<int>(std::lround(fraction * 100))) + "%";
    }
    format->setMaximumFractionDigits(0);
    icu::UnicodeString text;
    // The percent style multiplies by 100 itself, so the share goes in as 0 to 1.
    format->format(fraction, text);
    std::string utf8;
    text.toUTF8String(utf8);
    return utf8;
}

std::string widgetFreeText(std::int64_t available) {
    // velmora-widget is a program of its own, so the shared formatter is the widget's own.
    return fillPlaceholders(localized("%1 free"), {byteFormatter().string(available)});
}

std::vector<WidgetRow> widgetRows(const DiskEntry& entry) {
    std::vector<WidgetRow> rows;
    const std::size_t count = std::min<std::size_t>(entry.volumes.size(), 3);
    for (std::size_t i = 0; i < count; ++i) {
        const DiskEntry::Volume& volume = entry.volumes[i];
        rows.push_back({volume.name, widgetFreeText(volume.available), widgetUsedFraction(volume)});
    }
    return rows;
}

double widgetBarFillWidth(double containerWidth, double fraction) {
    return std::max(containerWidth * fraction, widgetBarHeight);
}

std::string diskWidgetDisplayName() {
    return std::string(localized("Disk Space"));
}

std::string diskWidgetDescription() {
    return std::string(localized("See how much space is free at a glance."));
}

}  // namespace velmora
