/*
 * Checks the rules that turn a tree, file counts, durations and a volume into what the map's
 * header shows, from the title and breadcrumbs to the legend and the notice about unread folders.
 * The functions under test take small trees or plain numbers, so no window is needed and each test
 * stands alone. Where a text holds numbers the locale is passed in, so the results don't depend on
 * the machine's settings.
 */
#include "map/map_header_presenter.hpp"

#include <gtest/gtest.h>

#include "support/tree_builder.hpp"

namespace velmora {
namespace {

using testing::MiB;
using testing::TreeBuilder;

TEST(MapHeaderRules, SubtitleRoundsTheDurationToOneDigit) {
    TreeBuilder b("/home/ann", "ann");
    // Sizes are shown in decimal units: 245,300,000,000 bytes read as 245.3 GB.
    b.file(b.root(), "a.bin", 245'300'000'000);
    const auto tree = b.finish();
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    struct Case {
        std::int64_t files;
        double seconds;
        QString text;
    };
    // 0.04 s would round to 0.0 and gets the fixed wording, while 0.05 already shows as 0.1; 59.96
    // rounds up to 60.0 and stays in seconds. A count of 1 takes the singular, 0 the plural.
    const std::vector<Case> cases = {
        {1'204'551, 38.24, QStringLiteral("245.3 GB · 1,204,551 files in 38.2 s")},
        {1, 0.04, QStringLiteral("245.3 GB · 1 file in under 0.1 s")},
        {3, 0.0, QStringLiteral("245.3 GB · 3 files in under 0.1 s")},
        {0, 59.96, QStringLiteral("245.3 GB · 0 files in 60.0 s")},
        {12'000, 0.05, QStringLiteral("245.3 GB · 12,000 files in 0.1 s")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(mapSubtitle(tree->root(), c.files, c.seconds, english), c.text) << c.seconds;
    }
    const QLocale german(QLocale::German, QLocale::Germany);
    EXPECT_TRUE(mapSubtitle(tree->root(), 1'204'551, 38.24, german).contains("1.204.551"));
    EXPECT_TRUE(mapSubtitle(tree->root(), 1'204'551, 38.24, german).endsWith("38,2 s"));
}

TEST(MapHeaderRules, WithoutRootTheTitleIsTheProgramAndNothingGoesBack) {
    // A null root is a valid input for each of these functions; the file count and the seconds are
    // then ignored.
    EXPECT_EQ(mapTitle(nullptr), "Velmora");
    EXPECT_EQ(mapSubtitle(nullptr, 10, 1.0, QLocale::c()), "");
    EXPECT_FALSE(canGoBack(nullptr));
    EXPECT_TRUE(breadcrumbs(nullptr).empty());
    EXPECT_TRUE(legendChips(nullptr, std::nullopt).empty());
}

TEST(MapHeaderRules, CrumbsRunFromTheRootToTheFocusWithAmpersandsDoubled) {
    TreeBuilder b("/data/R&D", "R&D");
    FileNode* one = b.folder(b.root(), "Tom & Jerry");
    FileNode* two = b.folder(one, "a&&b");
    FileNode* three = b.folder(two, "bad\xFF\nname");
    b.file(three, "f.txt", MiB);
    const auto tree = b.finish();

    // The title keeps its single ampersand. In the crumbs each one is doubled, so a&&b becomes
    // a&&&&b, because Qt buttons read a lone & in their text as a shortcut mark.
    EXPECT_EQ(mapTitle(tree->root()), "R&D");
    const std::vector<Crumb> path = breadcrumbs(three);
    ASSERT_EQ(path.size(), 4U);
    const std::vector<QString> texts = {"R&&D", "Tom && Jerry", "a&&&&b",
                                        QStringLiteral("bad\uFFFD\uFFFDname")};
    for (std::size_t i = 0; i < path.size(); ++i) {
        EXPECT_EQ(path[i].text, texts[i]);
        EXPECT_EQ(path[i].isRoot, i == 0);
        EXPECT_EQ(path[i].isCurrent, i == 3);
    }
    EXPECT_EQ(path.front().node, tree->root());
    EXPECT_EQ(path.back().node, three);

    // At the root the path is one crumb, both first and current, and there is nothing to go back
    // to.
    const std::vector<Crumb> atRoot = breadcrumbs(tree->root());
    ASSERT_EQ(atRoot.size(), 1U);
    EXPECT_TRUE(atRoot[0].isRoot && atRoot[0].isCurrent);
    EXPECT_FALSE(canGoBack(tree->root()));
    EXPECT_TRUE(canGoBack(one));
}

TEST(MapHeaderRules, VolumeShareIsNotClampedAndNeedsACapacity) {
    const VolumeInfo volume{.url = "/", .name = "disk", .total = 1000};
    // The share is the given bytes over the capacity: 123 of 1000 gives 0.123, and 1500 gives 1.5.
    // Zero bytes still yield a value; an unknown volume or a capacity of 0 yields none, which
    // avoids a division by zero.
    EXPECT_DOUBLE_EQ(*volumeShare(0, volume), 0.0);
    EXPECT_DOUBLE_EQ(*volumeShare(123, volume), 0.123);
    EXPECT_DOUBLE_EQ(*volumeShare(1500, volume), 1.5);
    EXPECT_FALSE(volumeShare(10, std::nullopt));
    EXPECT_FALSE(volumeShare(10, VolumeInfo{.url = "/", .name = "disk", .total = 0}));
}

// The header's title row (name, 10, size) and the chip (after a gap of 44) in a header of a given
// width: the chip makes way for the name before the name is cut to a few letters.
TEST(MapHeaderRules, TheChipTakesARowOfItsOwnBeforeTheNameIsCut) {
    struct Case {
        const char* what;
        double width;
        // In order: the whole name, the least it may be cut to beside the chip, the size, and the
        // chip, where 0 means no chip. The least can exceed the name itself, as with 140 and 116;
        // the name still gets no more than its own width.
        MapHeaderMeasures measures;
        bool chipBelow;
        double nameWidth;
    };
    // Beside the chip, 62 + 10 + 80 + 44 + 194 = 390 fits in 408. The name of 600 is left 408 - 90
    // - 44 - 194 = 80, exactly its least, so the chip stays; in 300 nothing would be left, so the
    // chip moves down and the name gets 210.
    const Case cases[] = {
        // 9 pt in the smallest window: "home", "7.48 GB" and the chip in 408.
        {"all beside", 408, {62, 62, 80, 194}, false, 62},
        {"just fits", 62 + 10 + 80 + 44 + 194, {62, 62, 80, 194}, false, 62},
        {"a point short", 62 + 10 + 80 + 44 + 193, {62, 62, 80, 194}, true, 62},
        // 14 pt there: the name would be cut to nothing beside the chip.
        {"14 pt, small window", 408, {116, 140, 121, 262}, true, 116},
        {"14 pt, wide", 1000, {116, 140, 121, 262}, false, 116},
        // A long name keeps its few letters beside the chip and is cut there.
        {"long name beside", 408, {600, 80, 80, 194}, false, 408 - 90 - 44 - 194},
        {"long name, no room", 300, {600, 80, 80, 194}, true, 300 - 90},
        // Without a chip the name takes the row.
        {"no chip", 300, {600, 80, 80, 0}, false, 210},
        {"nothing left", 50, {600, 80, 80, 0}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const MapHeaderFit fit = mapHeaderFit(c.width, c.measures);
        EXPECT_EQ(fit.chipBelow, c.chipBelow);
        EXPECT_DOUBLE_EQ(fit.nameWidth, c.nameWidth);
        // What stands on the title row fits it, and nothing overlaps the chip beside it.
        const double row =
            fit.nameWidth + mapHeaderTitleSpacing + c.measures.size +
            (fit.chipBelow || c.measures.chip == 0 ? 0 : mapHeaderChipGap + c.measures.chip);
        // In a width of 50 the spacing and the size alone take 90, so the row is checked just when
        // the name has room. The 1e-9 absorbs rounding.
        if (fit.nameWidth > 0) {
            EXPECT_LE(row, c.width + 1e-9);
        }
    }
}

TEST(MapHeaderRules, LegendShowsOnlyKindsWithBytesAndDimsTheOthersUnderAFilter) {
    TreeBuilder b("/m", "m");
    b.file(b.root(), "a.jpg", 2 * MiB);
    b.file(b.root(), "b.mp4", 5 * MiB);
    b.file(b.root(), "empty.pdf", 0);
    const auto tree = b.finish();

    const std::vector<LegendChip> plain = legendChips(tree->root(), std::nullopt);
    // The empty PDF gets no chip. Video comes before image though it was added later, and the
    // checks by index below rely on that order.
    ASSERT_EQ(plain.size(), 2U);
    EXPECT_EQ(plain[0].kind, FileKind::video);
    EXPECT_EQ(plain[0].bytes, 5 * MiB);
    EXPECT_EQ(plain[1].kind, FileKind::image);
    for (const LegendChip& chip : plain) {
        EXPECT_FALSE(chip.isSelected);
        EXPECT_EQ(chip.opacity, 1.0);
    }

    // A filter changes how the chips look, not which there are: both stay, and the one not chosen
    // drops to 0.55.
    const std::vector<LegendChip> filtered = legendChips(tree->root(), FileKind::image);
    EXPECT_FALSE(filtered[0].isSelected);
    EXPECT_EQ(filtered[0].opacity, 0.55);
    EXPECT_TRUE(filtered[1].isSelected);
    EXPECT_EQ(filtered[1].opacity, 1.0);

    // A filter on a kind the focus lacks: no chip for it, every chip dimmed, none selected.
    for (const LegendChip& chip : legendChips(tree->root(), FileKind::audio)) {
        EXPECT_FALSE(chip.isSelected);
        EXPECT_EQ(chip.opacity, 0.55);
    }

    // The first argument is the clicked kind, the second the filter in force: a click replaces it,
    // and a click on the kind already chosen clears it.
    EXPECT_EQ(filterAfterClick(FileKind::image, std::nullopt), FileKind::image);
    EXPECT_EQ(filterAfterClick(FileKind::image, FileKind::audio), FileKind::image);
    EXPECT_EQ(filterAfterClick(FileKind::image, FileKind::image), std::nullopt);
}

TEST(MapHeaderRules, BannerCountsFoldersInTheLocalesGrouping) {
    EXPECT_EQ(deniedBannerText(1204, 0, QLocale(QLocale::English, QLocale::UnitedStates)),
              "1,204 folders couldn't be read. Only an administrator can read them.");
    // The sentence stays English; the locale affects the number's grouping.
    EXPECT_TRUE(deniedBannerText(1204, 0, QLocale(QLocale::German)).startsWith("1.204 folders"));
    EXPECT_EQ(deniedBannerText(1, 0, QLocale(QLocale::English, QLocale::UnitedStates)),
              "1 folder couldn't be read. Only an administrator can read it.");
}

TEST(MapHeaderRules, BannerGivesTheReasonThatHoldsForWhatWasDenied) {
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    struct Case {
        std::int64_t count;
        // How many of the `count` folders are the user's own, from 0 to `count`: 0 points to an
        // administrator, the full count to the folders' permissions, and a mix such as 1 of 3
        // gives both reasons.
        std::int64_t own;
        const char* text;
    };
    const Case cases[] = {
        {1, 1,
         "1 folder couldn't be read. It is yours, but its permissions keep you out; you "
         "can change them."},
        {3, 3,
         "3 folders couldn't be read. They are yours, but their permissions keep you out; "
         "you can change them."},
        {3, 1,
         "3 folders couldn't be read. Only an administrator can read some; the others are "
         "yours, and their permissions keep you out until you change them."},
        {3, 0, "3 folders couldn't be read. Only an administrator can read them."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(deniedBannerText(c.count, c.own, english), c.text) << c.count << "/" << c.own;
    }
}

}  // namespace
}  // namespace velmora
