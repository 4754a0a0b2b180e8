/*
 * Checks that the tray never holds an entry inside another and keeps protected items out, whether
 * nodes arrive by add, assign or the duplicate selection, or leave by remove or prune. Each test
 * lays out a tree in memory, finishes it, and keeps the returned owner alive because the tray
 * deals in raw node pointers. A classifier passed to the tray decides what is protected; most
 * tests use one that goes by name, one uses the program's own. Entries are compared as whole
 * vectors, so their order is checked as well.
 */
#include "model/cleanup_tray.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/classifier/app_name_cache.hpp"
#include "model/removed_nodes.hpp"
#include "platform/path_mapping.hpp"
#include "support/fake_application_lookup.hpp"
#include "support/rooted_tree.hpp"
#include "support/tray_impact.hpp"

namespace velmora {
namespace {

using testing::impactByVerdict;
using testing::RootedTree;
using testing::TrayImpact;

// Names decide the verdict, so a test can lay out protected and personal items by name alone.
Insight byName(const FileNode& node) {
    // A name starting with Trash changes only the category and keeps the safe verdict, so a
    // refusal by category is tested apart from one by verdict. The prefixes are case-sensitive,
    // and names with no known prefix are safe.
    const std::string name(node.name());
    Insight insight;
    insight.verdict = Insight::Verdict::safe;
    if (name.starts_with("sys")) {
        insight.verdict = Insight::Verdict::system;
    } else if (name.starts_with("Trash")) {
        insight.category = StorageCategory::trash;
    } else if (name.starts_with("mine")) {
        insight.verdict = Insight::Verdict::personal;
    }
    // The title repeats the name, which lets a test tell which item a refusal is about.
    insight.title = SourceText::verbatim(name);
    return insight;
}

std::vector<std::string> names(const std::vector<FileNode*>& nodes) {
    std::vector<std::string> result;
    for (const FileNode* node : nodes) {
        result.emplace_back(node->name());
    }
    return result;
}

using Names = std::vector<std::string>;

TEST(CleanupTray, AddKeepsTheTrayFreeOfOverlaps) {
    RootedTree tree("/scan");
    FileNode* f = tree.folder("F");
    FileNode* inner = tree.folder("F/inner");
    FileNode* deep = tree.file("F/inner/deep", 10);
    FileNode* other = tree.file("other", 5);
    auto owner = tree.finish();
    CleanupTray tray(byName);

    EXPECT_FALSE(tray.add(*tree.root()).refused()) << "the root is ignored, not refused";
    EXPECT_TRUE(tray.isEmpty());

    EXPECT_FALSE(tray.add(*deep).refused());
    EXPECT_FALSE(tray.add(*other).refused());
    // The new entry goes to the end and does not take over the old position: deep, other becomes
    // other, inner.
    EXPECT_FALSE(tray.add(*inner).refused()) << "a folder takes the place of the entries inside it";
    EXPECT_EQ(tray.entries(), (std::vector<FileNode*>{other, inner}));

    EXPECT_FALSE(tray.add(*deep).refused()) << "already covered";
    EXPECT_FALSE(tray.add(*inner).refused()) << "already an entry";
    EXPECT_EQ(tray.entries(), (std::vector<FileNode*>{other, inner}));

    // The same replacement one level up: inner leaves and F is appended, giving other, F.
    EXPECT_FALSE(tray.add(*f).refused());
    EXPECT_EQ(tray.entries(), (std::vector<FileNode*>{other, f}));
    EXPECT_TRUE(tray.covers(*deep));
    // Two levels lie between deep and F, so the lookup has to climb through all its ancestors.
    EXPECT_EQ(tray.coveringEntry(*deep), f);
    // Coverage runs downwards only: a folder is not covered because entries lie inside it.
    EXPECT_FALSE(tray.covers(*tree.root()));
}

TEST(CleanupTray, ProtectedItemsAreRefusedWithTheirReason) {
    RootedTree tree("/scan");
    FileNode* system = tree.file("sys-core", 10);
    FileNode* trash = tree.folder("Trash");
    FileNode* plain = tree.file("plain", 10);
    auto owner = tree.finish();
    CleanupTray tray(byName);

    // The refusal is optional and has to be asserted before it is read. It carries the item's
    // insight, from which the reason can be shown.
    const auto refusedSystem = tray.add(*system).refusal;
    ASSERT_TRUE(refusedSystem);
    EXPECT_EQ(shownText(refusedSystem->title), "sys-core");
    EXPECT_EQ(refusedSystem->verdict, Insight::Verdict::system);
    const auto refusedTrash = tray.add(*trash).refusal;
    ASSERT_TRUE(refusedTrash);
    EXPECT_EQ(refusedTrash->category, StorageCategory::trash);
    EXPECT_FALSE(tray.add(*plain).refused());
    EXPECT_EQ(tray.entries(), (std::vector<FileNode*>{plain}));
}

TEST(CleanupTray, RemovingANodeInsideAnEntryGivesBackItsSiblingsLevelByLevel) {
    RootedTree tree("/scan");
    FileNode* f = tree.folder("F");
    tree.file("F/f1", 30);
    tree.file("F/f2", 20);
    tree.file("F/A/a1", 7);
    tree.file("F/A/B/b1", 5);
    tree.file("F/A/B/b2", 3);
    FileNode* target = tree.file("F/A/B/f", 4);
    auto owner = tree.finish();
    CleanupTray tray(byName);
    tray.add(*tree.root()->child("F"));

    // F cannot stay an entry, and neither can A or B, since each contains the target. What
    // replaces them is every child beside that path. Size orders the nodes only within a level: b2
    // with 3 bytes comes before a1 with 7, because B is handled before A.
    tray.remove(*target);

    // B's other children, largest first, then A's, then F's.
    EXPECT_EQ(names(tray.entries()), (Names{"b1", "b2", "a1", "f1", "f2"}));
    EXPECT_FALSE(tray.covers(*target));
    EXPECT_FALSE(tray.contains(*f));
    // B must not be covered either, or the target would come back in through its parent.
    EXPECT_FALSE(tray.covers(*target->parent()));
}

TEST(CleanupTray, RemovalLeavesProtectedSiblingsOutAndIgnoresUncoveredNodes) {
    RootedTree tree("/scan");
    FileNode* f = tree.folder("F");
    tree.file("F/sys-file", 9);
    tree.file("F/keep", 8);
    FileNode* gone = tree.file("F/gone", 1);
    FileNode* outside = tree.file("outside", 1);
    auto owner = tree.finish();
    CleanupTray tray(byName);
    // The folder is judged by its own insight, so it is accepted although sys-file lies inside it.
    tray.add(*f);

    tray.remove(*outside);
    EXPECT_EQ(tray.entries(), (std::vector<FileNode*>{f}));

    // Splitting F up offers its other children one by one, and there sys-file is held back
    // although it is larger than keep.
    tray.remove(*gone);
    EXPECT_EQ(names(tray.entries()), (Names{"keep"}));

    // This node is an entry itself, so it simply leaves and no siblings take its place.
    tray.remove(*tray.entries().front());
    EXPECT_TRUE(tray.isEmpty());
}

TEST(CleanupTray, AllDuplicatesKeepsOneUncoveredCopyPerGroup) {
    RootedTree tree("/scan");
    FileNode* a1 = tree.file("a/one", 4);
    FileNode* a2 = tree.file("b/two", 4);
    FileNode* a3 = tree.file("c/three", 4);
    FileNode* b1 = tree.file("d/x", 2);
    FileNode* b2 = tree.file("d/y", 2);
    auto owner = tree.finish();
    // Files are listed newest first, and the position in the group is what decides which copy
    // stays.
    const std::vector<DuplicateGroup> groups = {{"a", {a1, a2, a3}}, {"b", {b1, b2}}};

    struct Case {
        const char* label;
        std::vector<FileNode*> before;
        std::vector<FileNode*> after;
    };
    // In the second case a1 is already in the tray, so a2 becomes the copy to keep and only a3 is
    // added; group b still gives b2. In the third, folder d covers both x and y, leaving no copy
    // to keep, so group b adds nothing.
    const std::vector<Case> cases = {
        {"none in the tray: the newest stays", {}, {a2, a3, b2}},
        {"the newest already in the tray: the second is kept", {a1}, {a1, a3, b2}},
        {"a folder covering a whole group leaves it alone", {b1->parent()}, {b1->parent(), a2, a3}},
    };
    for (const Case& test : cases) {
        // A new tray for each case keeps the entries of one from covering nodes in the next.
        CleanupTray tray(byName);
        for (FileNode* node : test.before) {
            tray.add(*node);
        }
        tray.addAllDuplicates(groups);
        EXPECT_EQ(tray.entries(), test.after) << test.label;
    }
}

// "Select the extra copies" in a Linux home, classified as the program classifies: only the user's
// own copies are ever picked, the newest of them stays, and a group with no copy to spare is left
// alone.
TEST(CleanupTray, AllDuplicatesPicksOnlyTheUsersOwnCopies) {
    const PathMapping mapping(
        PathMapping::Places{.home = "/home/ann", .userName = "ann", .uid = 1000});
    // The fake lookup keeps applications installed on the test machine from influencing the
    // classification.
    AppNameCache appNames(std::make_shared<testing::FakeApplicationLookup>());
    const NodeClassifier classify = [&](const FileNode& node) {
        return Insight::classify(node, mapping, appNames);
    };
    RootedTree tree("/home/ann");
    // Each group's files newest first, as the finder hands them over.
    auto copies = [&](std::initializer_list<std::string_view> paths) {
        std::vector<FileNode*> files;
        for (const std::string_view path : paths) {
            files.push_back(tree.file(path, 4 * 1024 * 1024));
        }
        return files;
    };
    // Cargo writes its output to target beside this manifest, which is why project/target/out.bin
    // below does not pass for the user's own file.
    tree.file("project/Cargo.toml", 100);
    tree.package("Tools/Editor.app");
    // Copies that are not the user's own are neither picked nor counted as the one that stays. In
    // the cache group the thumbnail is passed over, Pictures/a.png stays and Pictures/old/a.png is
    // picked. The browser, build and package groups have one own copy each, so nothing is spare.
    // In the hidden group the second copy lies below a dot folder and is left alone.
    const std::vector<DuplicateGroup> groups = {
        {"documents",
         copies({"Documents/report.pdf", "Downloads/report.pdf", "Desktop/report.pdf"})},
        {"browser", copies({".mozilla/firefox/p/places.sqlite", "Documents/places.sqlite"})},
        {"cache", copies({".cache/thumbs/a.png", "Pictures/a.png", "Pictures/old/a.png"})},
        {"steam", copies({".local/share/Steam/lib/x.so", ".local/share/Steam/lib2/x.so"})},
        {"build", copies({"project/target/out.bin", "Documents/out.bin"})},
        {"package", copies({"Tools/Editor.app/Contents/data.bin", "Music/data.bin"})},
        {"trash", copies({".local/share/Trash/files/v.mov", "Videos/v.mov", "Videos/w.mov"})},
        {"hidden", copies({"Videos/clip.mov", "Videos/.backup/clip.mov"})},
    };
    auto owner = tree.finish();
    CleanupTray tray(classify);
    // The four paths expected below come from three groups: two from documents, one from cache and
    // one from trash.
    tray.addAllDuplicates(groups);

    std::vector<std::string> trayed;
    for (const FileNode* entry : tray.entries()) {
        trayed.push_back(entry->url());
    }
    EXPECT_EQ(trayed, (std::vector<std::string>{
                          "/home/ann/Downloads/report.pdf",
                          "/home/ann/Desktop/report.pdf",
                          "/home/ann/Pictures/old/a.png",
                          "/home/ann/Videos/w.mov",
                      }));
}

TEST(CleanupTray, ImpactCountsEachEntryUnderItsVerdict) {
    RootedTree tree("/scan");
    FileNode* mine = tree.file("mine.txt", 100);
    FileNode* safe1 = tree.file("cache1", 10);
    FileNode* safe2 = tree.file("cache2", 20);
    auto owner = tree.finish();
    CleanupTray tray(byName);
    // An empty tray gives an empty map; a verdict without entries is absent and not present with
    // zero.
    EXPECT_TRUE(impactByVerdict(tray.entries(), byName).empty());

    tray.add(*mine);
    tray.add(*safe1);
    tray.add(*safe2);
    const auto impact = impactByVerdict(tray.entries(), byName);
    ASSERT_EQ(impact.size(), 2u);
    EXPECT_EQ(impact.at(Insight::Verdict::personal), (TrayImpact{1, 100}));
    // Two safe entries of 10 and 20 bytes add up to a count of 2 and a size of 30.
    EXPECT_EQ(impact.at(Insight::Verdict::safe), (TrayImpact{2, 30}));
}

TEST(CleanupTray, PruningAfterADetachKeepsTheIndexTrue) {
    RootedTree tree("/scan");
    FileNode* folder = tree.folder("F");
    FileNode* inside = tree.file("F/inside", 5);
    FileNode* sibling = tree.file("F/sibling", 5);
    FileNode* other = tree.file("other", 5);
    auto owner = tree.finish();
    CleanupTray tray(byName);
    tray.add(*inside);
    tray.add(*other);

    // Only the detached folder is listed, not the entry below it, so pruning has to recognise
    // inside by its ancestor.
    const std::vector<FileNode*> removed = {folder};
    folder->removeFromParent();
    tray.prune(RemovedNodes(removed));

    EXPECT_EQ(tray.entries(), (std::vector<FileNode*>{other}));
    EXPECT_FALSE(tray.add(*inside).refused()) << "a detached node is never an entry";
    EXPECT_FALSE(tray.covers(*sibling));
    // The old folder no longer counts entries below it: adding the root's other child works.
    tray.remove(*other);
    // Emptiness also confirms that adding the detached node above entered nothing, since its
    // result alone does not tell an ignored node from an added one.
    EXPECT_TRUE(tray.isEmpty());
}

TEST(CleanupTray, AssignKeepsTheTrayRules) {
    RootedTree tree("/scan");
    FileNode* folder = tree.folder("F");
    FileNode* inside = tree.file("F/inside", 5);
    FileNode* other = tree.file("other", 5);
    FileNode* system = tree.file("sys.db", 5);
    FileNode* trash = tree.folder("Trash");
    auto owner = tree.finish();
    CleanupTray tray(byName);

    // Unlike add, assign lets the earlier entry win: folder comes after inside and is skipped
    // instead of replacing it. The protected nodes, the repeated other and the root drop out too,
    // leaving inside and other.
    tray.assign({inside, system, other, folder, other, trash, tree.root()});
    EXPECT_EQ(tray.entries(), (std::vector<FileNode*>{inside, other}));
    tray.assign({});
    EXPECT_TRUE(tray.isEmpty());
    // An empty list must clear the coverage along with the entries.
    EXPECT_FALSE(tray.covers(*inside));
}

}  // namespace
}  // namespace velmora
