#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/system/tint.hpp"
#include "widget/disk_entry.hpp"

namespace velmora {

// The desktop widget's rules, apart from its painting: the used share, the texts and the rows of
// the medium size. The gauge and bars take the system's usage colours (`usageColors`).

// The share of a disk in use (`usedShare`), so no arc or percentage ever runs backwards.
double widgetUsedFraction(const DiskEntry::Volume& volume);

// The used share as a whole percentage in the locale's percent style ("70%", "70 %"), for the
// locale `localeName` (ICU's name, "en_US"), or the environment's when empty.
std::string widgetPercentText(double fraction, const std::string& localeName = {});

// "%1 free" with the widget's own byte formatter.
std::string widgetFreeText(std::int64_t available);

// One row of the medium widget's list.
struct WidgetRow {
    std::string name;
    std::string freeText;
    double fraction = 0;
};

// The entry's first three volumes (fewer when there are fewer), the main volume first.
std::vector<WidgetRow> widgetRows(const DiskEntry& entry);

inline constexpr double widgetBarHeight = 5;

// The filled part of a usage bar: the container's width times the share, at least 5 points.
double widgetBarFillWidth(double containerWidth, double fraction);

// The configuration's texts and colours.
inline constexpr const char* diskWidgetKind = "DiskSpace";
std::string diskWidgetDisplayName();
std::string diskWidgetDescription();
// The dark background: top-leading to bottom-trailing.
inline constexpr Tint diskWidgetBackgroundStart = {0.66, 0.55, 0.3};
inline constexpr Tint diskWidgetBackgroundEnd = {0.7, 0.6, 0.16};

}  // namespace velmora
