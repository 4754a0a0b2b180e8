#pragma once

#include <chrono>
#include <functional>
#include <optional>

namespace velmora {

using Date = std::chrono::system_clock::time_point;

// The source of "now" for everything time-driven, injected so tests set the time instead of
// sleeping. Each call is a fresh reading.
using Clock = std::function<Date()>;

// The wall clock.
Clock systemClock();

// The stores keep dates as floating-point seconds, some since 1970 and some since 00:00:00 UTC
// on 1 January 2001 (the reference date), which lies this many seconds after 1970.
inline constexpr double referenceDateSecondsSince1970 = 978'307'200.0;

double secondsSince1970(Date date);
double secondsSinceReferenceDate(Date date);

// The date of a number read from a store; nothing when it is not finite or lies outside the
// range a `Date` can hold (a few centuries either side of 1970).
std::optional<Date> dateFromSecondsSince1970(double seconds);
std::optional<Date> dateFromSecondsSinceReferenceDate(double seconds);

}  // namespace velmora
