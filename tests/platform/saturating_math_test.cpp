/*
 * Pins down 64-bit arithmetic that stops at the end of the signed range instead of wrapping round,
 * and two ways to take a magnitude.
 */
#include "platform/saturating_math.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace velmora {
namespace {

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

TEST(SaturatingMath, SticksAtTheLimitItPasses) {
    EXPECT_EQ(saturatingAdd(kMax, 1), kMax);
    EXPECT_EQ(saturatingAdd(kMin, -1), kMin);
    EXPECT_EQ(saturatingAdd(2, -5), -3);
    EXPECT_EQ(saturatingSubtract(kMin, 1), kMin);
    // The exact result is 2^63, one more than kMax. Working it out as 0 + (-kMin) would overflow
    // on the negation.
    EXPECT_EQ(saturatingSubtract(0, kMin), kMax);
    EXPECT_EQ(saturatingSubtract(5, 7), -2);
    EXPECT_EQ(saturatingProduct(std::numeric_limits<std::uint64_t>::max(), 512), kMax);
    EXPECT_EQ(saturatingProduct(3, 512), 1536);
    EXPECT_EQ(saturatingProduct(7, 0), 0);
}

TEST(SaturatingMath, MagnitudeOfTheMostNegativeValue) {
    EXPECT_EQ(saturatingMagnitude(kMin), kMax);
    EXPECT_EQ(saturatingMagnitude(-5), 5);
    EXPECT_EQ(saturatingMagnitude(5), 5);
    // 2^63 has no signed form but fits the unsigned type, so nothing is clamped here.
    EXPECT_EQ(unsignedMagnitude(kMin), std::uint64_t{1} << 63);
    EXPECT_EQ(unsignedMagnitude(-1), 1u);
    EXPECT_EQ(unsignedMagnitude(kMax), static_cast<std::uint64_t>(kMax));
}

}  // namespace
}  // namespace velmora
