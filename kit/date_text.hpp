#pragma once

#include <QString>

#include <chrono>
#include <string>
#include <string_view>

namespace velmora {

// A date in the locale's own arrangement of the fields a skeleton names (ICU skeletons: "yMMMd"
// is the day, the abbreviated month and the year; "MMMMdjmm" the day, the full month, the hour
// as the locale writes it and the minute). An empty locale is the user's; an empty zone the
// system's.
QString skeletonDateText(std::chrono::system_clock::time_point date, std::string_view skeleton,
                         const std::string& locale = {}, const std::string& zone = {});

}  // namespace velmora
