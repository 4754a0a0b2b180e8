#include "onboarding/welcome_presenter.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace velmora {
namespace {

TEST(WelcomePresenter, GridFitsAtMostThreeColumnsOfTheMinimumWidth) {
    struct Case {
        double width;
        int columns;
        double columnWidth;
    };
    const Case cases[] = {
        {1200, 3, (820 - 32) / 3.0},  // wider than the grid: the grid stops at 820
        {820, 3, (820 - 32) / 3.0},   // three of 250 with two gaps need 782; four would need 1048
        {781, 2, 320},                // two columns would be 382.5: capped at the maximum
        {532, 2, 258},
        {516, 2, 250},
        {515, 1, 320},
        {200, 1, 200},  // narrower than a column still gets one
        {0, 1, 0},
    };
    for (const Case& c : cases) {
        const WelcomeGrid grid = welcomeGrid(c.width);
        EXPECT_EQ(grid.columns, c.columns) << c.width;
        EXPECT_NEAR(grid.columnWidth, c.columnWidth, 1e-9) << c.width;
        EXPECT_LE(grid.width, 820) << c.width;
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
