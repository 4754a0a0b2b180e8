/*
 * Checks the two steps from byte counts to a displayed percentage: usedShare turns total and
 * available into a fraction from 0 to 1, and formatPercent writes a fraction in a locale's style.
 * The clamping belongs to the first step alone.
 */
#include "engine/system/volume_share.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "engine/system/percent_format.hpp"

namespace velmora {
namespace {

TEST(VolumeShare, UsedShareStaysWithinZeroAndOne) {
    struct Case {
        std::int64_t total;
        std::int64_t available;
        double share;
    };
    constexpr auto most = std::numeric_limits<std::int64_t>::max();
    constexpr auto least = std::numeric_limits<std::int64_t>::min();
    // More available than total gives no negative ring, arc or percentage; less than nothing
    // available never goes past full, and no pair of counts overflows.
    const Case cases[] = {
        {1000, 250, 0.75}, {1000, 1000, 0}, {1000, 1500, 0},  {1000, 2000, 0}, {0, 0, 0},
        {0, 500, 0},       {-5, 3, 0},      {-5, 0, 0},       {-5, 10, 0},     {1000, 0, 1},
        {1000, -50, 1},    {most, 0, 1},    {most, least, 1},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(usedShare(c.total, c.available), c.share) << c.total << " " << c.available;
    }
    // The overload for a volume must agree with the one for plain counts: (1000 − 250) / 1000.
    EXPECT_DOUBLE_EQ(usedShare(VolumeInfo{"/", "Disk", 1000, 250, true}), 0.75);
}

TEST(PercentFormat, FollowsTheLocaleAndTheDigitsAsked) {
    struct Case {
        double fraction;
        int minimumDigits;
        int maximumDigits;
        const char* locale;
        std::string text;
    };
    // Digits beyond the minimum appear only when needed: with 0 to 1 digits, 0.125 gives 12.5% but
    // 0.07 gives 7%. German puts a no-break space before the sign. Values that are not finite
    // become a dash.
    const Case cases[] = {
        {0.734, 0, 0, "en_US", "73%"},
        {0.125, 0, 1, "en", "12.5%"},
        {0.07, 0, 1, "en", "7%"},
        {0.125, 0, 1, "de_DE", "12,5\u00a0%"},
        {0.7, 1, 1, "en", "70.0%"},
        {1.3, 0, 0, "en", "130%"},  // not clamped
        {std::numeric_limits<double>::quiet_NaN(), 0, 0, "en", "–"},
        {std::numeric_limits<double>::infinity(), 0, 0, "en", "–"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(formatPercent(c.fraction, c.minimumDigits, c.maximumDigits, c.locale), c.text)
            << c.fraction << " " << c.locale;
    }
}

}  // namespace
}  // namespace velmora
