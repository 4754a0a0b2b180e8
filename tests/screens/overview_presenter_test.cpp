/*
 * Checks how category totals, hidden bytes and mounted volumes turn into bar segments, cards,
 * verdict totals and the overall figure. Most tests fill an OverviewFacts with root bytes, hidden
 * bytes and volumes in that order, call presentOverview and compare ids, so both presence and
 * order are covered. The segmentWidths tests then take segments on their own and check the layout
 * arithmetic. The limits are tested one byte apart, at the value and just below it.
 */
#include "screens/overview_presenter.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace velmora {
namespace {

using Verdict = Insight::Verdict;

// Makes a category without items, since the presenter is judged here by bytes alone. The verdict
// split may be left out; it is then empty and adds nothing to the verdict totals.
CategoryUsage usage(StorageCategory category, std::int64_t bytes,
                    std::map<Verdict, std::int64_t> byVerdict = {}) {
    CategoryUsage entry;
    entry.category = category;
    entry.bytes = bytes;
    entry.bytesByVerdict = std::move(byVerdict);
    return entry;
}

// Keeps the order of the segments, so that comparing the result also checks their order in the
// bar.
std::vector<QString> ids(const std::vector<SummarySegment>& segments) {
    std::vector<QString> result;
    for (const SummarySegment& segment : segments) {
        result.push_back(segment.id);
    }
    return result;
}

bool contains(const std::vector<QString>& list, const char* id) {
    return std::find(list.begin(), list.end(), QString::fromLatin1(id)) != list.end();
}

TEST(OverviewPresenter, HiddenSpaceShowsFromThreeHundredMillionBytes) {
    const std::vector<CategoryUsage> overview = {usage(StorageCategory::documents, 80'000'000)};
    struct Case {
        std::int64_t hidden;
        bool shown;
    };
    // The limit is inclusive: 300,000,000 shows and one byte less does not. The card and the
    // segment have to agree.
    for (const Case& c : {Case{299'999'999, false}, Case{300'000'000, true}, Case{0, false}}) {
        const OverviewFacts facts{overview, 80'000'000, c.hidden, {}};
        const OverviewPresentation presentation = presentOverview(facts);
        EXPECT_EQ(contains(ids(presentation.segments), hiddenCardId), c.shown) << c.hidden;
        EXPECT_EQ(contains(presentation.cardIds, hiddenCardId), c.shown) << c.hidden;
        // Hidden bytes are counted in the total but in no verdict.
        EXPECT_EQ(accountedBytes(facts), 80'000'000 + c.hidden);
        std::int64_t verdictSum = 0;
        for (const auto& [verdict, bytes] : presentation.verdictTotals) {
            verdictSum += bytes;
        }
        EXPECT_EQ(verdictSum, 0);
    }
}

TEST(OverviewPresenter, CategoriesShowFromFiftyMillionBytesButAllCountInTheVerdictTotals) {
    const std::vector<CategoryUsage> overview = {
        usage(StorageCategory::videos, 50'000'000, {{Verdict::personal, 50'000'000}}),
        usage(StorageCategory::caches, 49'999'999,
              {{Verdict::safe, 49'000'000}, {Verdict::review, 999'999}}),
    };
    // The root bytes are the sum of both categories, 50,000,000 + 49,999,999. The caches miss the
    // limit by one byte and lose their segment and card, but their safe and review bytes still
    // count below.
    const OverviewPresentation presentation = presentOverview({overview, 99'999'999, 0, {}});
    // The number in the id stands for the category, here the videos. View tests look up cards by
    // the same ids.
    EXPECT_EQ(ids(presentation.segments), std::vector<QString>{QStringLiteral("category-2")});
    EXPECT_EQ(presentation.cardIds, std::vector<QString>{QStringLiteral("category-2")});
    EXPECT_EQ(presentation.verdictTotals.at(Verdict::safe), 49'000'000);
    EXPECT_EQ(presentation.verdictTotals.at(Verdict::review), 999'999);
    EXPECT_EQ(presentation.verdictTotals.at(Verdict::personal), 50'000'000);
    // A folder scan has no system volumes, yet "Don't delete" always has its entry.
    EXPECT_EQ(presentation.verdictTotals.at(Verdict::system), 0);
}

TEST(OverviewPresenter, OnlySmallCategoriesLeaveJustTheExtraSegmentsAndCards) {
    const std::vector<CategoryUsage> overview = {
        usage(StorageCategory::music, 40'000'000, {{Verdict::personal, 40'000'000}}),
        usage(StorageCategory::system, 1'000, {{Verdict::system, 1'000}}),
    };
    // The second volume uses no bytes, so the system total below is 1,000 from the category plus
    // 2,000 from the first volume, 3,000 in all.
    const std::vector<VolumeUsage::Mounted> volumes = {{"/System/Volumes/VM", "disk3s6", 2'000},
                                                       {"/System/Volumes/Update", "disk3s4", 0}};
    const OverviewPresentation presentation =
        presentOverview({overview, 40'001'000, 400'000'000, volumes});
    EXPECT_FALSE(presentation.isEmpty);
    EXPECT_EQ(ids(presentation.segments),
              (std::vector<QString>{QStringLiteral("hidden"), QStringLiteral("volumes")}));
    EXPECT_EQ(presentation.cardIds,
              (std::vector<QString>{QStringLiteral("hidden"), QStringLiteral("volumes")}));
    EXPECT_EQ(presentation.verdictTotals.at(Verdict::system), 3'000);
    EXPECT_EQ(presentation.verdictTotals.at(Verdict::personal), 40'000'000);

    // The same small categories without hidden bytes and volumes: nothing is left to draw.
    const OverviewPresentation bare = presentOverview({overview, 40'001'000, 0, {}});
    EXPECT_TRUE(bare.segments.empty());
    EXPECT_TRUE(bare.cardIds.empty());
}

TEST(OverviewPresenter, VolumesWithoutUsedBytesHaveACardButNoSegment) {
    const std::vector<CategoryUsage> overview = {usage(StorageCategory::apps, 60'000'000)};
    // The volume is listed but empty. A segment of no bytes would still take the minimum width in
    // the bar, so only the card appears.
    const std::vector<VolumeUsage::Mounted> volumes = {{"/System/Volumes/xarts", "disk1s2", 0}};
    const OverviewPresentation presentation = presentOverview({overview, 60'000'000, 0, volumes});
    EXPECT_FALSE(contains(ids(presentation.segments), volumesCardId));
    EXPECT_TRUE(contains(presentation.cardIds, volumesCardId));
}

TEST(OverviewPresenter, TheTrashHasASegmentAndACardButNoVerdictTotal) {
    const std::vector<CategoryUsage> overview = {
        usage(StorageCategory::trash, 70'000'000,
              {{Verdict::safe, 30'000'000}, {Verdict::system, 40'000'000}}),
        usage(StorageCategory::downloads, 60'000'000, {{Verdict::review, 60'000'000}}),
    };
    const OverviewPresentation presentation = presentOverview({overview, 130'000'000, 0, {}});
    EXPECT_EQ(ids(presentation.segments),
              (std::vector<QString>{QStringLiteral("category-12"), QStringLiteral("category-5")}));
    EXPECT_EQ(presentation.cardIds[0], QStringLiteral("category-12"));
    // Asks for the entry to be absent and not merely zero: the 30,000,000 safe bytes of the Trash
    // create none. The system entry does exist, yet stays at 0 and does not take the Trash's
    // 40,000,000.
    EXPECT_FALSE(presentation.verdictTotals.contains(Verdict::safe));
    EXPECT_EQ(presentation.verdictTotals.at(Verdict::system), 0);
    EXPECT_EQ(presentation.verdictTotals.at(Verdict::review), 60'000'000);
}

TEST(OverviewPresenter, AnEmptyOverviewShowsOnlyTheTotal) {
    // The hidden bytes are over their limit, but without a category there is no segment or card
    // for them either. They still count in the total.
    const OverviewPresentation presentation = presentOverview({{}, 0, 500'000'000, {}});
    EXPECT_TRUE(presentation.isEmpty);
    EXPECT_TRUE(presentation.segments.empty());
    EXPECT_TRUE(presentation.cardIds.empty());
    EXPECT_EQ(presentation.totalText, QStringLiteral("500 MB"));
    EXPECT_EQ(presentOverview({}).totalText, QStringLiteral("0 bytes"));
}

TEST(OverviewPresenter, SegmentTooltipNamesTitleAndSize) {
    const std::vector<CategoryUsage> overview = {usage(StorageCategory::apps, 1'500'000'000)};
    const std::vector<SummarySegment> segments = summarySegments({overview, 1'500'000'000, 0, {}});
    ASSERT_EQ(segments.size(), 1U);
    EXPECT_EQ(segments[0].tooltip(), QStringLiteral("Apps · 1.5 GB"));
}

TEST(SegmentWidths, ShareTheBarLessItsGapsWithAThreePointMinimum) {
    const std::vector<SummarySegment> big = {{"a", "A", 1'000'000'000'000, {}},
                                             {"b", "B", 60'000'000, {}}};
    // One gap of 2 points between two segments leaves 600 of the 602 to share out.
    const std::vector<double> widths = segmentWidths(big, 602);
    ASSERT_EQ(widths.size(), 2U);
    EXPECT_DOUBLE_EQ(widths[0], 1e12 * 600.0 / (1e12 + 6e7));
    // Raising the small segment to 3 points takes nothing from the large one, so the widths
    // together may exceed the bar by a few points.
    EXPECT_DOUBLE_EQ(widths[1], 3.0);  // 0.036 points by share

    const std::vector<SummarySegment> even = {{"a", "A", 50, {}}, {"b", "B", 50, {}}};
    // 102 less one gap is 100, split evenly. A single segment has no gap beside it and takes all
    // 300 points.
    EXPECT_EQ(segmentWidths(even, 102), (std::vector<double>{50, 50}));
    const std::vector<SummarySegment> one = {{"a", "A", 7, {}}};
    EXPECT_EQ(segmentWidths(one, 300), std::vector<double>{300});
    EXPECT_TRUE(segmentWidths({}, 300).empty());
}

TEST(SegmentWidths, ATotalUnderOneByteDividesByOne) {
    const std::vector<SummarySegment> zero = {{"a", "A", 0, {}}, {"b", "B", 0, {}}};
    // With both sizes zero the divisor becomes 1 instead of 0, each share is 0 and the minimum
    // lifts it to 3.
    EXPECT_EQ(segmentWidths(zero, 100), (std::vector<double>{3, 3}));
    // Many tiny segments may overrun a narrow bar; the bar's clip cuts them.
    const std::vector<SummarySegment> tiny(10, SummarySegment{"x", "X", 1, {}});
    double sum = 0;
    // Nine gaps take 18 of the 20 points, so each share is 0.2 points and is raised to 3. The ten
    // together need 30 points before any gap is counted.
    for (double width : segmentWidths(tiny, 20)) {
        EXPECT_DOUBLE_EQ(width, 3.0);
        sum += width;
    }
    EXPECT_GT(sum, 20);
}

TEST(OverviewPresenter, AccountedBytesSaturate) {
    // Each of root bytes, hidden bytes and the first volume is already at the limit. Plain
    // addition would overflow a signed integer, which is undefined, so the sum has to stop at the
    // largest value.
    const std::vector<VolumeUsage::Mounted> volumes = {{"/a", "d", INT64_MAX}, {"/b", "d", 5}};
    EXPECT_EQ(accountedBytes({{}, INT64_MAX, INT64_MAX, volumes}), INT64_MAX);
}

}  // namespace
}  // namespace velmora
