/*
 * Supplies the numbers and texts that the painter draws, leaving the share and the percent style
 * to the shared engine helpers. widgetRows() combines the volume's name, free text and share, so a
 * row's bar and the gauge use the same share calculation.
 */
#include "widget/disk_widget_presenter.hpp"

#include <algorithm>
#include <cmath>

#include "engine/system/byte_formatter.hpp"
#include "engine/system/percent_format.hpp"
#include "engine/system/volume_share.hpp"
#include "platform/localized.hpp"

namespace velmora {

double widgetUsedFraction(const DiskEntry::Volume& volume) {
    return usedShare(volume.total, volume.available);
}

std::string widgetPercentText(double fraction, const std::string& localeName) {
    return formatPercent(fraction, 0, 0, localeName);
}

std::string widgetFreeText(std::int64_t available) {
    // velmora-widget is a program of its own, so the shared formatter is the widget's own.
    return fillPlaceholders(localized("%1 free"), {byteFormatter().string(available)});
}

std::vector<WidgetRow> widgetRows(const DiskEntry& entry) {
    std::vector<WidgetRow> rows;
    // The type is spelled out because std::min cannot deduce one from a size_t and an int.
    const std::size_t count = std::min<std::size_t>(entry.volumes.size(), 3);
    for (std::size_t i = 0; i < count; ++i) {
        const DiskEntry::Volume& volume = entry.volumes[i];
        rows.push_back({volume.name, widgetFreeText(volume.available), widgetUsedFraction(volume)});
    }
    return rows;
}

double widgetBarFillWidth(double containerWidth, double fraction) {
    // At a width of 200, a share of 0.01 gives 2 and is raised to 5, as wide as the bar is high,
    // so even an empty volume shows a dot.
    return std::max(containerWidth * fraction, widgetBarHeight);
}

std::string diskWidgetDisplayName() {
    return std::string(localized("Disk Space"));
}

std::string diskWidgetDescription() {
    return std::string(localized("See how much space is free at a glance."));
}

}  // namespace velmora
