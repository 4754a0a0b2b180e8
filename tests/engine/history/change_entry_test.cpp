/*
 * Checks how two records of folder sizes are turned into a list of significant changes, and how an
 * entry gets its display name. The tests give plain path-to-size maps to changes(), which wraps
 * them in records and runs computeChanges with the standard threshold. Each resulting entry holds
 * a path, its older size and its newer size. Tests of order read the list as returned; those that
 * only ask which folders are listed pass it through paths(), which sorts it.
 */
#include "engine/history/change_entry.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "support/tree_builder.hpp"

namespace velmora {
namespace {

using testing::MiB;

using Sizes = std::map<std::string, std::int64_t>;

// Both maps are taken by value and moved into the records, so a caller can use its own map again
// afterwards. Date and total stay at fixed values.
std::vector<ChangeEntry> changes(Sizes older, Sizes newer) {
    return computeChanges(ScanRecord{{}, 0, std::move(older)}, ScanRecord{{}, 0, std::move(newer)},
                          significantChangeBytes);
}

std::vector<std::string> paths(const std::vector<ChangeEntry>& entries) {
    std::vector<std::string> result;
    for (const auto& entry : entries) {
        result.push_back(entry.path);
    }
    std::sort(result.begin(), result.end());
    return result;
}

using Paths = std::vector<std::string>;

TEST(ComputeChanges, NewAndVanishedFoldersCountFromZero) {
    const auto result = changes({{"gone", 30 * MiB}}, {{"new", 25 * MiB}});
    ASSERT_EQ(result.size(), 2u);
    // Larger move first.
    EXPECT_EQ(result[0], (ChangeEntry{"gone", 30 * MiB, 0}));
    EXPECT_EQ(result[1], (ChangeEntry{"new", 0, 25 * MiB}));
}

// The threshold is 20 MiB: "a" grows by exactly that and is listed, while "b" falls one byte
// short.
TEST(ComputeChanges, ThresholdIsInclusive) {
    EXPECT_EQ(paths(changes({{"a", 100 * MiB}, {"b", 100 * MiB}},
                            {{"a", 120 * MiB}, {"b", 120 * MiB - 1}})),
              Paths{"a"});
}

TEST(ComputeChanges, DeeperFoldersExplainTheirAncestors) {
    struct Case {
        const char* what;
        Sizes older;
        // The expected paths must be in alphabetical order, because paths() sorts what it is
        // compared with.
        Sizes newer;
        Paths listed;
    };
    // A parent is dropped when a folder below it accounts for at least 90% of its change in the
    // same direction: 90 of 100 MiB drops it, 89 keeps both. With opposite signs, p grows by 100
    // MiB while p/c shrinks by 95, so neither explains the other.
    const Case cases[] = {
        {"child explains parent", {}, {{"p", 100 * MiB}, {"p/c", 95 * MiB}}, {"p/c"}},
        {"opposite signs",
         {{"p", 200 * MiB}, {"p/c", 95 * MiB}},
         {{"p", 300 * MiB}, {"p/c", 0}},
         {"p", "p/c"}},
        {"chain", {}, {{"a", 100 * MiB}, {"a/b", 95 * MiB}, {"a/b/c", 92 * MiB}}, {"a/b/c"}},
        {"less than 90%", {}, {{"p", 100 * MiB}, {"p/c", 89 * MiB}}, {"p", "p/c"}},
        {"exactly 90%", {}, {{"p", 100 * MiB}, {"p/c", 90 * MiB}}, {"p/c"}},
        {"name prefix is not a folder",
         {},
         {{"Movies", 100 * MiB}, {"Movies2", 99 * MiB}},
         {"Movies", "Movies2"}},
        {"shrinking together",
         {{"p", 100 * MiB}, {"p/c", 95 * MiB}},
         {{"p", 0}, {"p/c", 0}},
         {"p/c"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(paths(changes(c.older, c.newer)), c.listed) << c.what;
    }
}

TEST(ComputeChanges, SortsByMagnitude) {
    // The changes are +30, -500 and +40 MiB; the sign plays no part in the order.
    const auto result = changes({{"a", 0}, {"b", 500 * MiB}, {"c", 0}},
                                {{"a", 30 * MiB}, {"b", 0}, {"c", 40 * MiB}});
    ASSERT_EQ(result.size(), 3u);
    EXPECT_EQ(result[0].path, "b");
    EXPECT_EQ(result[1].path, "c");
    EXPECT_EQ(result[2].path, "a");
}

TEST(ComputeChanges, ExtremeSizesSaturateInsteadOfOverflowing) {
    const auto result = changes({{"a", INT64_MIN}, {"b", INT64_MAX}}, {{"a", INT64_MAX}});
    ASSERT_EQ(result.size(), 2u);
    for (const auto& entry : result) {
        // The true difference for "a" does not fit in 64 bits and stops at INT64_MAX. "b" falls
        // from INT64_MAX to 0, which fits exactly.
        EXPECT_EQ(entry.delta(), entry.path == "a" ? INT64_MAX : -INT64_MAX) << entry.path;
    }
}

// A full record may have left a folder out for its size: what it lacks counts from the most it can
// have held (its smallest size), never as new, and only a change it proves is listed.
TEST(ComputeChanges, AFullRecordsMissingFolderCountsFromItsSmallestSize) {
    Sizes full;
    for (std::size_t i = 0; i < recordedFoldersMaximum; ++i) {
        full["kept" + std::to_string(i)] = 30 * MiB;
    }
    struct Case {
        const char* what;
        std::int64_t now;
        std::vector<ChangeEntry> listed;
    };
    // Counted from zero, even 21 MiB would pass the 20 MiB threshold. Counted from 30 MiB, 50 MiB
    // - 1 is one byte short, while 80 MiB is listed as growth from 30.
    const Case cases[] = {
        {"left out, as large as the smallest kept", 30 * MiB, {}},
        {"left out, smaller", 21 * MiB, {}},
        {"grew by less than the threshold beyond the smallest", 50 * MiB - 1, {}},
        {"grew beyond doubt", 80 * MiB, {{"other", 30 * MiB, 80 * MiB}}},
    };
    for (const Case& c : cases) {
        Sizes newer = full;
        newer["other"] = c.now;
        EXPECT_EQ(changes(full, newer), c.listed) << c.what;
    }
    Sizes roomLeft = full;
    // One folder fewer than the maximum means nothing was left out for space, so a missing folder
    // counts from zero again.
    roomLeft.erase("kept0");
    Sizes newer = roomLeft;
    newer["other"] = 21 * MiB;
    EXPECT_EQ(changes(roomLeft, newer), (std::vector<ChangeEntry>{{"other", 0, 21 * MiB}}))
        << "a record with room left lacks only what was not there";
}

TEST(ChangeEntry, NameIsTheLastNonEmptyComponent) {
    // Empty components are skipped, so "a//b/" gives "b". A path without any other component, such
    // as "/", is returned as it is.
    const std::pair<const char*, const char*> cases[] = {
        {"Developer/Xcode", "Xcode"}, {"Movies", "Movies"}, {"a//b/", "b"}, {"/", "/"}, {"", ""},
    };
    for (const auto& [path, name] : cases) {
        EXPECT_EQ((ChangeEntry{path, 0, 0}.name()), name) << path;
    }
}

}  // namespace
}  // namespace velmora
