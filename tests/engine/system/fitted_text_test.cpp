// The shrink-to-fit rule of one line of text, over a measure whose advances are not proportional
// to the size (as glyph advances are not).
#include "engine/system/fitted_text.hpp"

#include <gtest/gtest.h>

namespace velmora {
namespace {

// 10 per pixel of size, plus 30 that do not shrink: a line cannot be scaled in one step.
double measure(int size) {
    return 10.0 * size + 30;
}

TEST(FittedText, ShrinksUntilTheLineFitsButNotBelowTheFloor) {
    const struct {
        double available;
        double minimumScale;
        int size;
    } cases[] = {
        {1000, 0.7, 20},  // fits at its own size
        {230, 0.7, 20},   // exactly
        {200, 0.7, 17},   // the proportion says 17 (200 / 230 × 20); 17 measures 200
        {180, 0.7, 15},   // the proportion says 15; 15 measures 180
        {175, 0.7, 14},   // the proportion says 15, which is too wide: one step down
        {100, 0.7, 14},   // the floor, 70 % of 20, though the line is still too wide
        {100, 0.0, 7},    // no floor but 1
        {0, 0.0, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fittedTextSize(20, c.minimumScale, c.available, measure), c.size)
            << c.available << " at " << c.minimumScale;
    }
    EXPECT_EQ(fittedTextSize(20, 0.7, 50, [](int) { return 0.0; }), 20) << "nothing to fit";
}

}  // namespace
}  // namespace velmora
