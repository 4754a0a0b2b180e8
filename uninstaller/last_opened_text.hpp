#pragma once

#include <QString>

#include <chrono>
#include <optional>

namespace velmora {

// When an application was last opened, for the apps list and the detail: nothing without a date;
// "Opened today" when less than a day lies between the date and `now` (also for a date in the
// future); otherwise "Opened " and the date relative to `now` in the current locale's words,
// named where the language has a name ("yesterday", "last week"), with wide units.
std::optional<QString> lastOpenedText(std::optional<std::chrono::system_clock::time_point> lastUsed,
                                      std::chrono::system_clock::time_point now);

}  // namespace velmora
