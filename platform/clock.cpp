#include "platform/clock.hpp"

#include <cmath>

namespace velmora {
namespace {

// system_clock counts nanoseconds in 64 bits: about 292 years either side of 1970. Staying well
// inside keeps the conversion below free of overflow.
constexpr double largestSecondsSince1970 = 9.0e9;

}  // namespace

Clock systemClock() {
    return [] { return std::chrono::system_clock::now(); };
}

double secondsSince1970(Date date) {
    return std::chrono::duration<double>(date.time_since_epoch()).count();
}

double secondsSinceReferenceDate(Date date) {
    return secondsSince1970(date) - referenceDateSecondsSince1970;
}

std::optional<Date> dateFromSecondsSince1970(double seconds) {
    if (!std::isfinite(seconds) || std::fabs(seconds) > largestSecondsSince1970) {
        return std::nullopt;
    }
    return Date(std::chrono::round<Date::duration>(std::chrono::duration<double>(seconds)));
}

std::optional<Date> dateFromSecondsSinceReferenceDate(double seconds) {
    if (!std::isfinite(seconds)) {
        return std::nullopt;
    }
    return dateFromSecondsSince1970(seconds + referenceDateSecondsSince1970);
}

}  // namespace velmora
