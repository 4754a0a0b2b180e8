#include "map/map_toolbar_presenter.hpp"

#include <gtest/gtest.h>

namespace velmora {
namespace {

// The measures of the toolbar at 14 pt: 930 at full width, 655 with every part at its least.
constexpr MapToolbarMeasures large{.fixed = 60,
                                   .title = 230,
                                   .titleMinimum = 110,
                                   .picker = 280,
                                   .pickerCompact = 130,
                                   .buttons = 240,
                                   .buttonsCompact = 80,
                                   .search = 220,
                                   .searchMinimum = 175};

double rowWidth(const MapToolbarMeasures& m, const MapToolbarFit& fit) {
    return m.fixed + fit.titleWidth + (fit.compactPicker ? m.pickerCompact : m.picker) +
           (fit.compactButtons ? m.buttonsCompact : m.buttons) + fit.searchWidth;
}

TEST(MapToolbarRules, PartsGiveWayInTurnUntilTheRowFits) {
    struct Case {
        double width;
        double search;
        bool compactButtons;
        double title;
        bool compactPicker;
    };
    const Case cases[] = {
        {1366, 220, false, 230, false},  // room to spare: all at full width
        {1030, 220, false, 230, false},  // exactly
        {1000, 190, false, 230, false},  // the search field narrows first
        {985, 175, false, 230, false},   // to its least
        {984, 175, true, 230, false},    // then the buttons keep their symbols
        {825, 175, true, 230, false},
        {800, 175, true, 205, false},  // then the title is shortened
        {715, 175, true, 120, false},
        {705, 175, true, 110, false},
        {704, 175, true, 110, true},  // and last the picker keeps its symbols
        {555, 175, true, 110, true},
        {400, 175, true, 110, true},  // less than the least: every part at its least
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        const MapToolbarFit fit = mapToolbarFit(c.width, large);
        EXPECT_DOUBLE_EQ(fit.searchWidth, c.search);
        EXPECT_EQ(fit.compactButtons, c.compactButtons);
        EXPECT_DOUBLE_EQ(fit.titleWidth, c.title);
        EXPECT_EQ(fit.compactPicker, c.compactPicker);
        // Wherever the parts' least widths fit, the row fits.
        if (c.width >= 555) {
            EXPECT_LE(rowWidth(large, fit), c.width);
        }
    }
}

TEST(MapToolbarRules, AShortTitleIsNeverWidened) {
    MapToolbarMeasures small = large;
    small.title = 60;
    small.titleMinimum = 60;
    const MapToolbarFit fit = mapToolbarFit(600, small);
    EXPECT_DOUBLE_EQ(fit.titleWidth, 60);
    EXPECT_TRUE(fit.compactPicker);
}

}  // namespace
}  // namespace velmora
