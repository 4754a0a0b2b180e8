/*
 * Checks the text and numbers the disk widget draws: localized percentages, the shortened volume
 * list and the width of the usage bar.
 */
#include "widget/disk_widget_presenter.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace velmora {
namespace {

TEST(DiskWidgetPresenter, PercentHasNoDecimalsInTheLocaleStyle) {
    // 69.6 percent must be rounded; cutting off the decimals would give 69%.
    EXPECT_EQ(widgetPercentText(0.696, "en_US"), "70%");
    EXPECT_EQ(widgetPercentText(0, "en_US"), "0%");
    EXPECT_EQ(widgetPercentText(1, "en_US"), "100%");
    EXPECT_EQ(widgetPercentText(0.696, "de_DE"), "70\u00a0%");
    EXPECT_EQ(widgetPercentText(0.696, "tr_TR"), "%70");
}

TEST(DiskWidgetPresenter, MediumListShowsAtMostTheFirstThreeVolumes) {
    DiskEntry entry;
    for (const char* name : {"Root", "A", "B", "C", "D"}) {
        entry.volumes.push_back({name, 1000, 100});
    }
    const auto rows = widgetRows(entry);
    ASSERT_EQ(rows.size(), 3U);
    EXPECT_EQ(rows[0].name, "Root");
    EXPECT_EQ(rows[2].name, "B");
    EXPECT_EQ(rows[0].freeText, "100 bytes free");
    // The fraction is the used share: (1000 - 100) / 1000 = 0.9.
    EXPECT_DOUBLE_EQ(rows[0].fraction, 0.9);
    entry.volumes.resize(1);
    EXPECT_EQ(widgetRows(entry).size(), 1U);
    EXPECT_TRUE(widgetRows(DiskEntry{}).empty());
}

TEST(DiskWidgetPresenter, BarIsAtLeastFivePointsWide) {
    EXPECT_DOUBLE_EQ(widgetBarFillWidth(200, 0), 5);
    // One percent of 200 is 2, which is raised to the minimum of 5; half gives 100 and is left
    // alone.
    EXPECT_DOUBLE_EQ(widgetBarFillWidth(200, 0.01), 5);
    EXPECT_DOUBLE_EQ(widgetBarFillWidth(200, 0.5), 100);
    EXPECT_DOUBLE_EQ(widgetBarFillWidth(200, 1), 200);
}

}  // namespace
}  // namespace velmora
