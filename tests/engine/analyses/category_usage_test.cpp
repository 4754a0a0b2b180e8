/*
 * Checks how a scanned file tree is summed into one row per storage category, each with its total
 * bytes, a split by verdict and a short list of items. Each test builds a tree in memory, calls
 * finish() once the nodes are made, and then builds the overview from the root. Rows point back at
 * tree nodes, so the expectations compare node pointers and the tree has to outlive the rows.
 * Totals and listed items are checked apart, because a file can count towards the bytes without
 * being listed.
 */
#include "engine/analyses/category_usage.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/classifier/app_name_cache.hpp"
#include "platform/path_mapping.hpp"
#include "support/fake_application_lookup.hpp"
#include "support/rooted_tree.hpp"

namespace velmora {
namespace {

using testing::MiB;
using testing::RootedTree;
using Verdict = Insight::Verdict;

// One mapping is made on first use and shared by the tests, so the returned reference stays valid.
// Trees rooted under /Users/ann use it as well.
const PathMapping& annOnLinux() {
    static const PathMapping mapping(PathMapping::Places{
        .home = "/home/ann", .userName = "ann", .uid = 1000, .videosFolder = {}, .homeTrash = {}});
    return mapping;
}

// Uses a fresh cache over a lookup that was given no applications, for tests where names do not
// matter.
std::vector<CategoryUsage> overviewOf(FileNode& root) {
    AppNameCache names(std::make_shared<testing::FakeApplicationLookup>());
    return buildOverview(root, annOnLinux(), names);
}

// The pointer leads into the caller's vector and is valid only as long as that vector is kept
// unchanged. It is null when the category has no row, so callers assert on it before reading.
const CategoryUsage* rowOf(const std::vector<CategoryUsage>& rows, StorageCategory category) {
    for (const auto& row : rows) {
        if (row.category == category) {
            return &row;
        }
    }
    return nullptr;
}

std::vector<FileNode*> itemNodes(const CategoryUsage& row) {
    std::vector<FileNode*> nodes;
    for (const auto& item : row.items) {
        nodes.push_back(item.node);
    }
    return nodes;
}

TEST(Overview, NamesApplicationsThroughTheCacheItIsGiven) {
    RootedTree tree("/home/ann");
    FileNode* container = tree.folder("Library/Containers/com.acme.player");
    tree.file("Library/Containers/com.acme.player/Data/library.db", 3 * MiB);
    auto finished = tree.finish();
    // The lookup knows one identifier. "Acme Tunes" appears nowhere in the tree, so finding it in
    // the title proves that the name came through the cache passed in.
    AppNameCache names(std::make_shared<testing::FakeApplicationLookup>(
        std::map<std::string, std::string, std::less<>>{{"com.acme.player", "Acme Tunes"}}));
    const auto rows = buildOverview(*tree.root(), annOnLinux(), names);
    ASSERT_EQ(rows.size(), 1u);
    ASSERT_EQ(itemNodes(rows[0]), std::vector<FileNode*>{container});
    const std::string title = shownText(rows[0].items[0].insight.title);
    EXPECT_NE(title.find("Acme Tunes"), std::string::npos) << title;
}

TEST(Overview, CoveringFolderIsCountedOnceWithItsWholeSize) {
    RootedTree tree("/Users/ann");
    FileNode* trip = tree.folder("Movies/Trip");
    tree.file("Movies/Trip/a.mov", 3 * MiB);
    tree.file("Movies/Trip/b.mov", 2 * MiB);
    auto finished = tree.finish();
    const auto rows = overviewOf(*tree.root());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].category, StorageCategory::videos);
    // The two files add up to 3 + 2 = 5 MiB. Counting the folder and its files separately would
    // double that.
    EXPECT_EQ(rows[0].bytes, 5 * MiB);
    EXPECT_EQ(itemNodes(rows[0]), std::vector<FileNode*>{trip});
    EXPECT_TRUE(rows[0].items[0].insight.coversContents);
}

TEST(Overview, PackagesAreCountedWholeAndEmptyThingsNotAtAll) {
    RootedTree tree("/Users/ann");
    FileNode* tool = tree.package("Tool.app");
    tree.file("Tool.app/Contents/binary", 4 * MiB);
    tree.folder("Empty");
    tree.file("Documents/empty.txt", 0);
    auto finished = tree.finish();
    const auto rows = overviewOf(*tree.root());
    // A single row also proves that the empty folder and the zero-byte document added nothing, not
    // even a documents row with no bytes.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].category, StorageCategory::other);
    EXPECT_FALSE(rows[0].items[0].insight.coversContents);
    EXPECT_EQ(itemNodes(rows[0]), std::vector<FileNode*>{tool});
}

TEST(Overview, ListsTheLargestThenOnlyLargeItemsThatAreNotFinderLeftovers) {
    // The first item listed is the largest, even if it is tiny or a .DS_Store. Later ones need at
    // least 1,000,000 bytes and must not be a .DS_Store. So in the second case the 1,500,000-byte
    // leftover is hidden while the smaller x.pdf is shown. Hidden items still count: 2,000,000 +
    // 1,200,000 + 1,500,000 = 4,700,000. In the third case 999,999 falls one byte short of the
    // line and 1,000,000 just meets it.
    const struct {
        const char* name;
        std::vector<std::pair<std::string, std::int64_t>> files;  // in walk order
        std::vector<std::string> listed;
        std::int64_t bytes;
    } cases[] = {
        {"lone leftover", {{"Documents/.DS_Store", 6'000}}, {".DS_Store"}, 6'000},
        {"leftover first, later leftover hidden",
         {{"Documents/.DS_Store", 2'000'000},
          {"Documents/x.pdf", 1'200'000},
          {"Desktop/.DS_Store", 1'500'000}},
         {".DS_Store", "x.pdf"},
         4'700'000},
        {"million-byte line",
         {{"Documents/big.pdf", 5'000'000},
          {"Documents/under.pdf", 999'999},
          {"Documents/over.pdf", 1'000'000}},
         {"big.pdf", "over.pdf"},
         6'999'999},
        {"small largest", {{"Documents/a.txt", 10}, {"Documents/b.txt", 5}}, {"a.txt"}, 15},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RootedTree tree("/Users/ann");
        for (const auto& [path, size] : c.files) {
            tree.file(path, size);
        }
        auto finished = tree.finish();
        const auto rows = overviewOf(*tree.root());
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].category, StorageCategory::documents);
        EXPECT_EQ(rows[0].bytes, c.bytes);
        std::vector<std::string> listed;
        for (const auto& item : rows[0].items) {
            listed.emplace_back(item.node->name());
        }
        EXPECT_EQ(listed, c.listed);
    }
}

TEST(Overview, AtMostSixItemsLargestFirstTiesInWalkOrder) {
    RootedTree tree("/Users/ann");
    std::vector<FileNode*> files;
    for (int i = 0; i < 20; ++i) {
        // Sizes 2, 2, 3, 3, ... MB; within a folder the tree lists equal sizes in making order.
        files.push_back(tree.file("Documents/f" + std::to_string(i), (2 + i / 2) * 1'000'000));
    }
    auto finished = tree.finish();
    const auto rows = overviewOf(*tree.root());
    ASSERT_EQ(rows.size(), 1u);
    // Files 18 and 19 are both 2 + 9 = 11 MB, 16 and 17 are 10 MB, 14 and 15 are 9 MB. Within each
    // pair the earlier file comes first, so the sort must keep the order of equal sizes.
    EXPECT_EQ(itemNodes(rows[0]), (std::vector<FileNode*>{files[18], files[19], files[16],
                                                          files[17], files[14], files[15]}));
    // The row's bytes cover all twenty files, not just the six listed.
    std::int64_t total = 0;
    for (const FileNode* file : files) {
        total += file->size();
    }
    EXPECT_EQ(rows[0].bytes, total);
}

TEST(Overview, RowsByBytesWithTheirVerdictSplit) {
    RootedTree tree("/Users/ann");
    tree.file("Movies/a.mov", 10 * MiB);
    tree.file("notes.txt", 1 * MiB);
    tree.file("Projects/app/main.c", 3 * MiB);
    tree.file(".config/tool/settings", 2 * MiB);
    tree.file(".ssh/id", 1);
    auto finished = tree.finish();
    const auto rows = overviewOf(*tree.root());
    // The rows come out as 10 MiB of videos, 1 + 3 = 4 MiB of other and 2 MiB plus one byte of app
    // data. That single byte from .ssh is enough to show up under its own verdict.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].category, StorageCategory::videos);
    EXPECT_EQ(rows[1].category, StorageCategory::other);
    EXPECT_EQ(rows[1].bytes, 4 * MiB);
    EXPECT_EQ(rows[1].bytesByVerdict,
              (std::map<Verdict, std::int64_t>{{Verdict::personal, 4 * MiB}}));
    EXPECT_EQ(rows[2].category, StorageCategory::appData);
    EXPECT_EQ(rows[2].bytesByVerdict,
              (std::map<Verdict, std::int64_t>{{Verdict::review, 2 * MiB}, {Verdict::system, 1}}));
    EXPECT_EQ(rows[2].id(), 11);
}

TEST(Overview, RootWithoutChildrenIsCountedItself) {
    RootedTree empty("/Users/ann/Empty");
    auto first = empty.finish();
    // A root with no children and no size gives no rows at all.
    EXPECT_TRUE(overviewOf(*empty.root()).empty());

    RootedTree sized("/Users/ann/Empty");
    auto second = sized.finish();
    // The size is set after finish(), which leaves a childless root that still has bytes. It then
    // has to be counted as an item itself, since there is nothing below it to visit.
    sized.root()->setSize(4096);
    const auto rows = overviewOf(*sized.root());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].category, StorageCategory::other);
    EXPECT_EQ(itemNodes(rows[0]), std::vector<FileNode*>{sized.root()});
}

TEST(Overview, LinuxHomeTrashAndVideosCountWhereTheRulesExpectThem) {
    RootedTree tree("/home/ann");
    FileNode* trash = tree.folder(".local/share/Trash/files");
    tree.file(".local/share/Trash/files/old.iso", 30 * MiB);
    tree.file(".local/share/Trash/info/old.iso.trashinfo", 4096);
    tree.file(".local/share/app/data", 1 * MiB);
    tree.file("Videos/clip.mkv", 5 * MiB);
    auto finished = tree.finish();
    const auto rows = overviewOf(*tree.root());
    const auto* trashRow = rowOf(rows, StorageCategory::trash);
    ASSERT_NE(trashRow, nullptr);
    // The restore records in info/ are part of the Trash, as the trashed item is.
    EXPECT_EQ(trashRow->bytes, 30 * MiB + 4096);
    // The 4096-byte record adds to the total but is far below the million-byte line, so the files
    // folder is the only item listed.
    EXPECT_EQ(itemNodes(*trashRow), std::vector<FileNode*>{trash});
    const auto* videos = rowOf(rows, StorageCategory::videos);
    ASSERT_NE(videos, nullptr);
    EXPECT_EQ(videos->bytes, 5 * MiB);
    const auto* appData = rowOf(rows, StorageCategory::appData);
    ASSERT_NE(appData, nullptr);
    // This data lies beside the Trash under .local/share, so the Trash rule must not claim the
    // whole of that folder.
    EXPECT_EQ(appData->bytes, 1 * MiB);
}

}  // namespace
}  // namespace velmora
