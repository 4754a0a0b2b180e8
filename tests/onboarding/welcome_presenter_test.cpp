#include "onboarding/welcome_presenter.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace velmora {
namespace {

TEST(WelcomePresenter, GridFitsAtMostThreeColumnsOfTheMinimumWidth) {
    struct Case {
        double scale;
        double width;
        int columns;
        double columnWidth;
    };
    const Case cases[] = {
        {1, 1200, 3, (820 - 32) / 3.0},  // wider than the grid: the grid stops at 820
        {1, 820, 3, (820 - 32) / 3.0},   // three of 250 with two gaps need 782; four need 1048
        {1, 781, 2, 320},                // two columns would be 382.5: capped at the maximum
        {1, 532, 2, 258},
        {1, 516, 2, 250},
        {1, 515, 1, 320},
        {1, 200, 1, 200},  // narrower than a column still gets one
        {1, 0, 1, 0},
        // A smaller font keeps the design's grid.
        {0.9, 820, 3, (820 - 32) / 3.0},
        {0.9, 515, 1, 320},
        // A larger font widens the texts' part of a column (all but 110 points) and of the grid
        // (all but 362): at 1.3, columns of 292 to 383 in at most 957.4.
        {1.3, 1320, 3, (957.4 - 32) / 3},
        {1.3, 908, 3, 292},
        {1.3, 907, 2, 383},
        {1.3, 820, 2, 383},
        {1.3, 600, 2, 292},
        {1.3, 599, 1, 383},
        {1.3, 300, 1, 300},
        // 320 to 425 in at most 1049.
        {1.5, 1320, 3, (1049 - 32) / 3.0},
        {1.5, 992, 3, 320},
        {1.5, 991, 2, 425},
        {1.5, 820, 2, 402},
        {1.5, 656, 2, 320},
        {1.5, 655, 1, 425},
        {1.5, 400, 1, 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.scale << " × " << c.width);
        const WelcomeGrid grid = welcomeGrid(c.width, c.scale);
        EXPECT_EQ(grid.columns, c.columns);
        EXPECT_NEAR(grid.columnWidth, c.columnWidth, 1e-9);
        EXPECT_LE(grid.width, c.width);
        EXPECT_LE(grid.width, welcomeGridBounds(c.scale).maxWidth);
        // The row of cards is never wider than the grid.
        EXPECT_LE(grid.columns * grid.columnWidth + (grid.columns - 1) * welcomeGridSpacing,
                  grid.width + 1e-9);
    }
}

// Fewer cards than columns fill only the columns they need, each as wide as the maximum allows,
// so a lone card stands centred like the button under it and a name gets the room of the free
// column.
TEST(WelcomePresenter, FewerCardsThanColumnsShareTheirColumnsOnly) {
    struct Case {
        double scale;
        double width;
        std::size_t cards;
        int shown;
        double columnWidth;
    };
    const Case cases[] = {
        {1, 820, 1, 1, 320},
        {1, 820, 2, 2, 320},
        {1, 820, 3, 3, (820 - 32) / 3.0},
        {1, 820, 7, 3, (820 - 32) / 3.0},
        {1, 532, 1, 1, 320},
        {1, 532, 5, 2, 258},
        {1, 200, 1, 1, 200},
        {1, 820, 0, 1, 320},  // an empty grid measures as one column
        // 14 pt at 1320: two volumes take two columns of up to 412.4 instead of three of 320.
        {1.44, 992, 2, 2, 110 + 210 * 1.44},
        {1.44, 992, 3, 3, (992 - 32) / 3.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.scale << " × " << c.width << ", " << c.cards);
        const WelcomeGrid grid = welcomeGrid(c.width, c.scale, c.cards);
        EXPECT_EQ(grid.shownColumns, c.shown);
        EXPECT_LE(grid.shownColumns, grid.columns);
        EXPECT_NEAR(grid.columnWidth, c.columnWidth, 1e-9);
        EXPECT_LE(
            grid.shownColumns * grid.columnWidth + (grid.shownColumns - 1) * welcomeGridSpacing,
            grid.width + 1e-9);
    }
}

TEST(WelcomePresenter, CardShowsNameSymbolAndFreeText) {
    VolumeInfo volume;
    volume.url = "/media/ada/Backup & Photos";
    volume.name = "Backup & Photos <b>";
    volume.total = 2'000'000'000'000;
    volume.available = 500'000'000'000;
    volume.isInternal = false;
    const VolumeCardContent card = volumeCardContent(volume);
    EXPECT_EQ(card.name, "Backup & Photos <b>");
    EXPECT_EQ(card.symbol, "externaldrive.fill");
    EXPECT_EQ(card.freeText, "500 GB free of 2 TB");
    EXPECT_DOUBLE_EQ(card.usedFraction, 0.75);
    volume.isInternal = true;
    EXPECT_EQ(volumeCardContent(volume).symbol, "internaldrive.fill");
}

TEST(WelcomePresenter, HintOffersSetUpUnlessAccessIsGranted) {
    EXPECT_FALSE(accessHintContent(Permissions::Status::granted).offersSetUp);
    EXPECT_EQ(accessHintContent(Permissions::Status::granted).symbol, "checkmark.shield.fill");
    EXPECT_TRUE(accessHintContent(Permissions::Status::missing).offersSetUp);
    EXPECT_TRUE(accessHintContent(Permissions::Status::unknown).offersSetUp);
}

}  // namespace
}  // namespace velmora
