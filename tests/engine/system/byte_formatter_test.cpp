/*
 * Pins the exact text that byte counts turn into: decimal units, rounding, the separator and the
 * sign. The first two tests build a ByteFormatter of their own, while the signed test compares
 * against the shared byteFormatter().
 */
#include "engine/system/byte_formatter.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace velmora {
namespace {

TEST(ByteFormatter, FormatsEachUnitWithItsDigits) {
    struct Case {
        std::int64_t bytes;
        const char* text;
    };
    // KB has no decimals, MB up to one and larger units up to two, with trailing zeros dropped.
    // Rounding comes before the final choice of unit: 999,950,000 is 999.95 MB, which rounds to
    // 1,000.0 MB and so becomes 1 GB.
    const Case cases[] = {
        {0, "0 bytes"},
        {1, "1 byte"},
        {999, "999 bytes"},
        {1000, "1 KB"},
        {1499, "1 KB"},
        {1500, "2 KB"},
        {999'499, "999 KB"},
        {999'500, "1 MB"},  // 999.5 KB rounds to 1,000 KB and moves up a unit
        {1'048'576, "1 MB"},
        {1'150'000, "1.2 MB"},
        {123'456'789, "123.5 MB"},
        {999'950'000, "1 GB"},
        {1'234'567'890, "1.23 GB"},
        {1'500'000'000, "1.5 GB"},
        {2'000'000'000'000, "2 TB"},
        {std::numeric_limits<std::int64_t>::max(), "9.22 EB"},
    };
    const ByteFormatter formatter;
    for (const auto& c : cases) {
        EXPECT_EQ(formatter.string(c.bytes), c.text) << c.bytes;
    }
}

TEST(ByteFormatter, UsesTheGivenDecimalSeparator) {
    const ByteFormatter formatter(",");
    EXPECT_EQ(formatter.string(1'234'567'890), "1,23 GB");
    EXPECT_EQ(formatter.string(1'000'000'000), "1 GB");
}

TEST(ByteFormatter, SignedTextPrefixesPlusOrTrueMinus) {
    const std::string minus = "\u2212";
    // Expected texts are built with the same formatter, so these checks concern only the sign.
    const std::string mib = byteFormatter().string(1'048'576);
    EXPECT_EQ(formatSignedBytes(0), "+" + byteFormatter().string(0));
    EXPECT_EQ(formatSignedBytes(-1'048'576), minus + mib);
    EXPECT_EQ(formatSignedBytes(1'048'576), "+" + mib);
    // The most negative value's magnitude, 2^63, has no signed twin.
    EXPECT_EQ(formatSignedBytes(std::numeric_limits<std::int64_t>::min()),
              minus + byteFormatter().stringOfMagnitude(std::uint64_t{1} << 63));
}

}  // namespace
}  // namespace velmora
