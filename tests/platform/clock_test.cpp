/*
 * Checks the conversions between `Date` and seconds counted from 1970 or from the reference date,
 * including fractions, times before the epoch and numbers out of range.
 */
#include "platform/clock.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace velmora {
namespace {

TEST(Clock, ReferenceDateIsTheFirstOf2001) {
    // From 1970 to 2001 there are 31 years with 8 leap days, so 11,323 days of 86,400 seconds.
    const Date start2001{std::chrono::seconds(978'307'200)};
    EXPECT_EQ(secondsSinceReferenceDate(start2001), 0);
    EXPECT_EQ(secondsSince1970(start2001), 978'307'200);
    EXPECT_EQ(dateFromSecondsSinceReferenceDate(86'400.5),
              start2001 + std::chrono::milliseconds(86'400'500));
    EXPECT_EQ(dateFromSecondsSince1970(-1.0), Date{} - std::chrono::seconds(1));
}

TEST(Clock, NumbersADateCannotHoldAreRefused) {
    // Converting such a double to an integer is undefined in C++, so the check must come first.
    // NaN compares false with any bound and needs a test that does not let it through.
    for (double seconds :
         {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
          std::numeric_limits<double>::quiet_NaN(), 1e300, -1e19}) {
        EXPECT_EQ(dateFromSecondsSince1970(seconds), std::nullopt) << seconds;
        EXPECT_EQ(dateFromSecondsSinceReferenceDate(seconds), std::nullopt) << seconds;
    }
}

}  // namespace
}  // namespace velmora
