/*
 * Pins the colour pair chosen for a used share: calm up to 0.75, warm above it and hot above 0.9.
 * The desktop widget has its own calm pair but must share the other two.
 */
#include "engine/system/usage_colors.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace velmora {
namespace {

TEST(UsageColors, ChangeStrictlyAboveTheThresholds) {
    const UsageColors calm = {{0.56, 0.65, 0.97}, {0.68, 0.60, 0.98}};
    const UsageColors warm = {{0.12, 0.75, 0.99}, {0.07, 0.75, 0.97}};
    const UsageColors hot = {{0.04, 0.75, 0.98}, {0.98, 0.75, 0.92}};
    // Each limit is tested on and just above its value, since 0.75 and 0.9 still belong to the
    // lower pair. NaN compares false with every number, so it must end as calm.
    const struct {
        double share;
        UsageColors colors;
    } cases[] = {
        {0, calm},
        {0.75, calm},
        {0.7501, warm},
        {0.9, warm},
        {0.9001, hot},
        {1, hot},
        {-0.5, calm},
        {std::numeric_limits<double>::quiet_NaN(), calm},
        {std::numeric_limits<double>::infinity(), hot},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(usageColors(c.share), c.colors) << c.share;
    }
}

// The desktop widget warns in the same colours at the same shares; only its calm blues differ.
TEST(UsageColors, TheDesktopWidgetWarnsAlikeWithItsOwnBlues) {
    const UsageColors widgetCalm = {{0.52, 0.65, 0.98}, {0.7, 0.55, 1.0}};
    for (const double share : {0.0, 0.5, 0.75, std::numeric_limits<double>::quiet_NaN()}) {
        EXPECT_EQ(usageColors(share, UsageMeter::desktopWidget), widgetCalm) << share;
    }
    for (const double share : {0.7501, 0.9, 0.95, 1.0}) {
        // Compared with the default meter's result rather than fixed numbers, so the two cannot
        // drift apart.
        EXPECT_EQ(usageColors(share, UsageMeter::desktopWidget), usageColors(share)) << share;
    }
}

}  // namespace
}  // namespace velmora
