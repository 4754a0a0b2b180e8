/*
 * Checks how the disk provider turns a list of volumes and a clock into an entry and a timeline:
 * the startup volume goes first, samples replace an empty list, and a reload time is set. Both
 * inputs are passed in as functions, so no real disk or clock is read.
 */
#include "widget/disk_entry.hpp"

#include <gtest/gtest.h>

namespace velmora {
namespace {

VolumeInfo volume(std::string url, std::string name) {
    VolumeInfo v;
    v.url = std::move(url);
    v.name = std::move(name);
    v.total = 1000;
    v.available = 400;
    return v;
}

std::vector<std::string> names(const DiskEntry& entry) {
    std::vector<std::string> result;
    for (const auto& v : entry.volumes) {
        result.push_back(v.name);
    }
    return result;
}

// A fixed time 18,250 days after the default Date, so an entry whose date was never filled in
// cannot pass for a correct one.
const Date now = Date{} + std::chrono::hours(24 * 365 * 50);

DiskProvider provider(std::vector<VolumeInfo> listed) {
    return DiskProvider([listed] { return listed; }, [] { return now; });
}

TEST(DiskProvider, PutsTheStartupVolumeFirstAndKeepsTheRestInOrder) {
    // The root volume is listed third, so the result shows that it is moved and that the others
    // keep their order.
    const DiskEntry entry = provider({volume("/media/a", "USB"), volume("/srv", "Data"),
                                      volume("/", "Root"), volume("/mnt/b", "Old")})
                                .currentEntry();
    EXPECT_EQ(names(entry), (std::vector<std::string>{"Root", "USB", "Data", "Old"}));
    EXPECT_EQ(entry.date, now);
    EXPECT_EQ(entry.volumes[0].total, 1000);
    EXPECT_EQ(entry.volumes[0].available, 400);
    EXPECT_EQ(names(provider({volume("/", "Root")}).currentEntry()),
              std::vector<std::string>{"Root"});
}

TEST(DiskProvider, NothingListedGivesTheSampleVolumes) {
    const DiskProvider empty = provider({});
    const DiskEntry entry = empty.currentEntry();
    ASSERT_EQ(entry.volumes.size(), 2U);
    EXPECT_EQ(entry.volumes[0].total, 994'662'584'320);
    EXPECT_EQ(entry.volumes[1].name, "Backup");
    EXPECT_EQ(entry.volumes[1].available, 1'400'000'000'000);
    // Compares addresses, not contents: separate providers must share one placeholder object.
    EXPECT_EQ(&empty.placeholder(), &provider({volume("/", "Root")}).placeholder());
}

TEST(DiskProvider, TheSamplesStandOnlyForNothingListed) {
    const DiskProvider real = provider({volume("/", "Root")});
    EXPECT_NE(real.currentEntry().volumes, real.placeholder().volumes);
    EXPECT_EQ(names(real.currentEntry()), std::vector<std::string>{"Root"});
}

TEST(DiskProvider, TimelineHoldsOneEntryAndReloadsAfterFifteenMinutes) {
    const DiskTimeline timeline = provider({volume("/", "Root")}).timeline();
    ASSERT_EQ(timeline.entries.size(), 1U);
    // 900 seconds are the fifteen minutes, counted from the injected time.
    EXPECT_EQ(timeline.reloadAfter, now + std::chrono::seconds(900));
    EXPECT_EQ(names(timeline.entries[0]), std::vector<std::string>{"Root"});
}

}  // namespace
}  // namespace velmora
