/*
 * Checks the figures worked out from a finished scan tree: the largest files, the bytes a volume
 * uses beyond the tree, the changes against an earlier record and the suggestions that may be
 * offered. The trees are built in memory with chosen sizes, and analyzeScan gets the date, path
 * mapping, app names and volumes through a context. A baseline is written by hand or comes from an
 * earlier analysis by way of HistoryStore, which may keep fewer sizes than the analysis found.
 * File lists and suggestions point into the tree, so its owner must outlive them.
 */
#include "model/scan_analysis.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "engine/classifier/app_name_cache.hpp"
#include "engine/classifier/insight.hpp"
#include "engine/history/history_store.hpp"
#include "platform/path_mapping.hpp"
#include "support/fake_application_lookup.hpp"
#include "support/temporary_folder.hpp"
#include "support/tree_builder.hpp"

namespace velmora {
namespace {

using testing::MiB;
using testing::TreeBuilder;

// Pads the number to three digits, so numbered("s", 7) gives "s007.bin" and names sort in number
// order up to 999. snprintf cuts a longer name to 31 characters and still ends it with a null.
std::string numbered(const char* prefix, int number) {
    char name[32];
    std::snprintf(name, sizeof name, "%s%03d.bin", prefix, number);
    return name;
}

TEST(LargestFiles, KeepsTheHundredLargestWithPackagesAsOneFile) {
    TreeBuilder builder;
    FileNode* small = builder.folder(builder.root(), "small");
    FileNode* large = builder.folder(small, "large");
    for (int i = 1; i <= 60; ++i) {
        builder.file(small, numbered("s", i), i);
        builder.file(large, numbered("l", i), 100 + i);
    }
    FileNode* app = builder.package(builder.root(), "Big.app");
    FileNode* inner = builder.file(app, "engine.bin", 10'000);
    auto tree = builder.finish();

    const auto files = largestFiles(*tree->root());
    ASSERT_EQ(files.size(), 100u);
    EXPECT_EQ(files.front(), app);
    // The 10,000 byte file inside the package is large enough to be listed if the walk entered
    // packages; the package stands for it, with the size of its content.
    EXPECT_EQ(std::find(files.begin(), files.end(), inner), files.end());
    EXPECT_TRUE(std::is_sorted(files.begin(), files.end(),
                               [](auto* a, auto* b) { return a->size() > b->size(); }));
    // 1 package + 60 large + the 39 largest small ones (22...60).
    EXPECT_EQ(files.back()->size(), 22);
}

TEST(LargestFiles, AmongEqualSizesTheFilesMetFirstStay) {
    TreeBuilder builder;
    FileNode* folder = builder.folder(builder.root(), "same");
    std::vector<FileNode*> made;
    for (int i = 0; i < 150; ++i) {
        // Children of equal size are expected in the order they were added: f000 to f099 stay and
        // f100 to f149 are left out.
        made.push_back(builder.file(folder, numbered("f", i), 5));
    }
    auto tree = builder.finish();
    const auto files = largestFiles(*tree->root());
    ASSERT_EQ(files.size(), 100u);
    EXPECT_TRUE(std::equal(files.begin(), files.end(), made.begin()));
}

TEST(LargestFiles, AmongEqualSizesTheOrderIsFolderByFolder) {
    // All of a folder's children before any subfolder's, the smallest subfolder entered first:
    // the root's file, then the small folder's, then the large folder's, then the one below it.
    TreeBuilder builder;
    FileNode* large = builder.folder(builder.root(), "large");
    FileNode* small = builder.folder(builder.root(), "small");
    FileNode* inRoot = builder.file(builder.root(), "in-root", 10);
    // Brings large to 1020 bytes against 10 for small, so small is entered first although it was
    // created second. The file itself leads the list, since size comes before the order of the
    // walk.
    FileNode* padding = builder.file(large, "padding", 1000);
    FileNode* inLarge = builder.file(large, "in-large", 10);
    FileNode* deep = builder.folder(large, "deep");
    FileNode* inDeep = builder.file(deep, "in-deep", 10);
    FileNode* inSmall = builder.file(small, "in-small", 10);
    auto tree = builder.finish();
    EXPECT_EQ(largestFiles(*tree->root()),
              (std::vector<FileNode*>{padding, inRoot, inSmall, inLarge, inDeep}));
    // Cut where the equal sizes are, the files met first stay.
    EXPECT_EQ(largestFiles(*tree->root(), 3), (std::vector<FileNode*>{padding, inRoot, inSmall}));
}

TEST(LargestFiles, ListsEveryFileOfASmallTreeZeroBytesIncluded) {
    TreeBuilder builder;
    builder.file(builder.root(), "a.txt", 0);
    builder.file(builder.folder(builder.root(), "d"), "b.txt", 3);
    auto tree = builder.finish();
    const auto files = largestFiles(*tree->root());
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0]->name(), "b.txt");
    EXPECT_EQ(files[1]->name(), "a.txt");
    TreeBuilder lone;
    // The temporary tree lives until the end of this full expression, long enough for largestFiles
    // to read its root.
    EXPECT_TRUE(largestFiles(*lone.finish()->root()).empty());  // the root is never listed
}

TEST(HiddenBytes, NeverBelowZeroAndZeroWhenUnknown) {
    // The first argument is the used bytes of the volume, the second what the tree accounts for:
    // 10 - 3 gives 7, while 3 - 10 would give -7 and is raised to 0.
    EXPECT_EQ(hiddenBytes(std::nullopt, 5), 0);
    EXPECT_EQ(hiddenBytes(3, 10), 0);
    EXPECT_EQ(hiddenBytes(10, 3), 7);
}

TEST(AnalyzeScan, RecordsTheTreeAndComparesWithTheBaseline) {
    TreeBuilder builder("/mnt/disk", "disk");
    FileNode* big = builder.folder(builder.root(), "big");
    builder.file(big, "a.bin", 50 * MiB);
    auto tree = builder.finish();
    const PathMapping mapping(PathMapping::Places{.home = "/home/ann", .userName = "ann"});
    AppNameCache names(std::make_shared<testing::FakeApplicationLookup>());
    const Date now = std::chrono::sys_days{std::chrono::year{2026} / 3 / 1};
    // The volume at /mnt/disk uses 80 MiB and the tree holds 50 MiB; usedBytes has to come from
    // this entry and not from the tree.
    const ScanAnalysisContext context{now, mapping, names, {{"/mnt/disk", "/dev/sdb1", 80 * MiB}}};

    const auto first = analyzeScan(*tree->root(), "/mnt/disk", std::nullopt, context);
    EXPECT_EQ(first.record.date, now);
    EXPECT_EQ(first.record.total, 50 * MiB);
    // Recorded sizes are keyed by the path relative to the scanned root, without a leading slash,
    // which is also how a baseline names its folders.
    EXPECT_EQ(first.record.sizes.at("big"), 50 * MiB);
    EXPECT_EQ(first.usedBytes, 80 * MiB);
    EXPECT_TRUE(first.changes.empty());
    ASSERT_EQ(first.largestFiles.size(), 1u);

    ScanRecord baseline{now - std::chrono::hours(48), 10 * MiB, {{"big", 10 * MiB}}};
    const auto second = analyzeScan(*tree->root(), "/mnt/disk", baseline, context);
    ASSERT_EQ(second.changes.size(), 1u);
    EXPECT_EQ(second.changes[0].path, "big");
    EXPECT_EQ(second.changes[0].delta(), 40 * MiB);
}

// An uninstall leaves a recorded folder under the recording minimum: a new scan compares what the
// folder holds now, not nothing. Only a folder that is gone shows 0.
TEST(AnalyzeScan, AFolderBelowTheRecordingMinimumIsComparedWithWhatItHoldsNow) {
    TreeBuilder builder("/home/ann", "ann");
    FileNode* applications = builder.folder(builder.root(), "Applications");
    builder.file(applications, "left.bin", 8 * MiB);
    FileNode* games = builder.folder(builder.root(), "Games");
    builder.file(games, "save.bin", 15 * MiB);
    auto tree = builder.finish();
    const PathMapping mapping(PathMapping::Places{.home = "/home/ann", .userName = "ann"});
    AppNameCache names(std::make_shared<testing::FakeApplicationLookup>());
    const Date now = std::chrono::sys_days{std::chrono::year{2026} / 3 / 1};
    const ScanAnalysisContext context{now, mapping, names, {}};
    // Applications fell from 42 to 8 MiB, which is 34 MiB, and Applications/Big accounts for 32 of
    // them. Games fell from 30 to 15 MiB. Gone has no folder in the tree, so its 25 MiB are
    // compared with 0.
    const ScanRecord baseline{now - std::chrono::hours(48),
                              100 * MiB,
                              {{"Applications", 42 * MiB},
                               {"Applications/Big", 32 * MiB},
                               {"Games", 30 * MiB},
                               {"Gone", 25 * MiB}}};

    const auto analysis = analyzeScan(*tree->root(), "/home/ann", baseline, context);

    EXPECT_TRUE(analysis.record.sizes.empty()) << "the stored record keeps its minimum";
    // Games shrank by 15 MiB only: under the threshold. Applications/Big explains its parent.
    EXPECT_EQ(analysis.changes,
              (std::vector<ChangeEntry>{{"Applications/Big", 32 * MiB, 0}, {"Gone", 25 * MiB, 0}}));
    // With Applications/Big out of the baseline nothing explains the loss any more, so the parent
    // is reported itself, with the 8 MiB it still holds as the new size.
    const auto alone = analyzeScan(
        *tree->root(), "/home/ann",
        ScanRecord{baseline.date, baseline.total, {{"Applications", 42 * MiB}}}, context);
    EXPECT_EQ(alone.changes, (std::vector<ChangeEntry>{{"Applications", 42 * MiB, 8 * MiB}}));
}

// A music library holds more large folders than a stored record keeps (600 artists of two albums):
// scanned again unchanged it shows no change, and one grown album shows alone, whether the record
// kept it or not.
TEST(AnalyzeScan, ALibraryLargerThanARecordShowsOnlyWhatChanged) {
    constexpr int artists = 600;
    // Builds 600 artist folders with two albums each, 1800 folders below the root. grown names the
    // one album that gets 53 MiB instead of 23; a path that matches no album leaves them all at 23
    // MiB.
    const auto library = [](const std::string& grown) {
        TreeBuilder builder("/home/ann/Music", "Music");
        for (int artist = 0; artist < artists; ++artist) {
            const std::string artistName = "Artist " + std::to_string(1000 + artist);
            FileNode* folder = builder.folder(builder.root(), artistName);
            for (const char* album : {"Album 1", "Album 2"}) {
                FileNode* albumFolder = builder.folder(folder, album);
                const bool grows = artistName + "/" + album == grown;
                builder.file(albumFolder, "tracks.flac", (grows ? 53 : 23) * MiB);
            }
        }
        return builder.finish();
    };
    const PathMapping mapping(PathMapping::Places{.home = "/home/ann", .userName = "ann"});
    AppNameCache names(std::make_shared<testing::FakeApplicationLookup>());
    const Date then = std::chrono::sys_days{std::chrono::year{2026} / 3 / 1};
    const Date now = then + std::chrono::hours(48);
    testing::TemporaryFolder folder;
    HistoryStore store(folder / "history.json");
    const auto unchanged = library("");
    store.add(analyzeScan(*unchanged->root(), "/home/ann/Music", std::nullopt,
                          ScanAnalysisContext{then, mapping, names, {}})
                  .record,
              "/home/ann/Music");
    // Precondition of the test: the record was really cut to its maximum, so some folders have no
    // size in the baseline.
    ASSERT_EQ(store.records().at("/home/ann/Music").front().sizes.size(),
              HistoryStore::maximumSizesPerRecord);
    const auto baseline = store.baseline("/home/ann/Music", now);
    const ScanAnalysisContext context{now, mapping, names, {}};

    EXPECT_EQ(analyzeScan(*unchanged->root(), "/home/ann/Music", baseline, context).changes,
              std::vector<ChangeEntry>{});
    // The first and the last artist are tried because the cut may keep one and leave out the
    // other. Either way the old size must come out as 23 MiB, and the artist folder, grown from 46
    // to 76 MiB, must not show beside its album.
    for (const std::string grown : {"Artist 1000/Album 1", "Artist 1599/Album 2"}) {
        const auto tree = library(grown);
        EXPECT_EQ(analyzeScan(*tree->root(), "/home/ann/Music", baseline, context).changes,
                  (std::vector<ChangeEntry>{{grown, 23 * MiB, 53 * MiB}}))
            << grown << (baseline->sizes.contains(grown) ? " (kept)" : " (left out)");
    }
}

// A scan of "/" meets a system package's node_modules: the tray would refuse it, so no suggestion
// may offer it, while a project's own folder stays offered.
TEST(AnalyzeScan, SuggestsNothingTheTrayWouldRefuse) {
    TreeBuilder builder("/", "/");
    FileNode* usr = builder.folder(builder.root(), "usr");
    FileNode* system = builder.folder(builder.folder(usr, "lib"), "node_modules");
    builder.file(builder.folder(system, "npm"), "big.js", 40 * MiB);
    FileNode* home = builder.folder(builder.folder(builder.root(), "home"), "ann");
    FileNode* project = builder.folder(builder.folder(home, "web"), "node_modules");
    builder.file(project, "lib.js", 30 * MiB);
    auto tree = builder.finish();
    const PathMapping mapping(PathMapping::Places{.home = "/home/ann", .userName = "ann"});
    AppNameCache names(std::make_shared<testing::FakeApplicationLookup>());
    const Date now = std::chrono::sys_days{std::chrono::year{2026} / 3 / 1};
    // If the system folder were not protected, leaving it out below would prove nothing.
    ASSERT_TRUE(Insight::classify(*system, mapping, names).isProtected());

    const auto found = findSuggestions(*tree->root(), now, mapping);
    const auto offered = offerableSuggestions(found, mapping, names);
    const auto modules = std::find_if(offered.begin(), offered.end(),
                                      [](const Suggestion& s) { return s.id == "nodeModules"; });
    ASSERT_NE(modules, offered.end());
    // The suggestion survives with the project's folder alone: a refused item is taken out of it
    // without dropping the rest.
    EXPECT_EQ(modules->nodes, (std::vector<FileNode*>{project}));

    const ScanAnalysisContext context{now, mapping, names, {}};
    for (const Suggestion& suggestion :
         analyzeScan(*tree->root(), "/", std::nullopt, context).suggestions) {
        for (const FileNode* node : suggestion.nodes) {
            // A suggestion that is not actionable may still list protected items; only an
            // actionable one must be free of them.
            EXPECT_FALSE(Insight::classify(*node, mapping, names).isProtected() &&
                         suggestion.actionable)
                << node->url();
        }
    }

    // A suggestion whose every item is refused goes.
    Suggestion onlySystem = *makeSuggestion("nodeModules", {system});
    EXPECT_TRUE(offerableSuggestions({onlySystem}, mapping, names).empty());
}

}  // namespace
}  // namespace velmora
