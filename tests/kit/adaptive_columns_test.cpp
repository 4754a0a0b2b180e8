/*
 * Checks how many columns of at least 380 with gaps of 16 fit a width: two need 2 * 380 + 16 =
 * 776, three 1172, and narrow, negative or NaN widths still give one.
 */
#include "kit/adaptive_columns.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace velmora {
namespace {

TEST(AdaptiveColumns, ColumnsFromWidth) {
    struct Case {
        double width;
        int columns;
    };
    const Case cases[] = {{0, 1},    {379, 1}, {380, 1},
                          {775, 1},  {776, 2}, {1171, 2},
                          {1172, 3}, {-50, 1}, {std::numeric_limits<double>::quiet_NaN(), 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(adaptiveColumns(c.width, 380, 16), c.columns) << c.width;
    }
}

}  // namespace
}  // namespace velmora
