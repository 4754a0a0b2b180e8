/*
 * Checks that classifying nodes one by one on the way down a tree gives the same answers as
 * classifying each whole path from scratch. TreeWalk supplies the nodes, WalkClassifier takes each
 * with its depth, and Insight::classify gives the answer to compare with. Both ways get the same
 * path mapping and the same AppNameCache, so a mismatch does not come from different inputs. Fixed
 * expectations cover selected places, and a very deep chain also goes through the overview, the
 * suggestions and the sunburst.
 */
#include "engine/classifier/walk_classifier.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <numbers>
#include <string>
#include <vector>

#include "engine/analyses/category_usage.hpp"
#include "engine/analyses/suggestion.hpp"
#include "engine/analyses/sunburst_segment.hpp"
#include "engine/classifier/app_name_cache.hpp"
#include "engine/tree/tree_walk.hpp"
#include "platform/localized.hpp"
#include "platform/path_mapping.hpp"
#include "support/classify_cases.hpp"
#include "support/path_tree.hpp"
#include "support/tree_builder.hpp"

namespace velmora {
namespace {

using testing::MiB;
using testing::PathTree;
using testing::TreeBuilder;

const PathMapping& annOnLinux() {
    // The folder name spells its "c" as \x63 because a hex escape swallows every hex digit after
    // it: \xA9c would be read as one escape, too large for a char.
    static const PathMapping mapping(PathMapping::Places{
        .home = "/home/ann",
        .userName = "ann",
        .uid = 1000,
        .downloadsFolder = "/home/ann/T\xC3\xA9l\xC3\xA9\x63hargements",
    });
    return mapping;
}

// Every node of the tree, classified once by its whole path and once by the walk.
void expectWalkAgreesWithWholePaths(const FileNode& root, AppNameCache& names) {
    // One classifier serves the whole walk, so anything wrongly carried over from one branch into
    // the next shows up as a mismatch.
    WalkClassifier classifier(root, annOnLinux(), names);
    // The root needs its own call because the walk starts with the nodes below it.
    EXPECT_EQ(classifier.classifyRoot(), Insight::classify(root, annOnLinux(), names));
    TreeWalk walk(root);
    while (const FileNode* node = walk.next()) {
        // The depth belongs to the node that next() has just returned, so it is read after that
        // call. The root's children have depth 1.
        EXPECT_EQ(classifier.classify(*node, walk.depth()),
                  Insight::classify(*node, annOnLinux(), names))
            << node->url();
    }
}

TEST(WalkClassifier, AnswersAsClassifyingEachPathWhole) {
    // Places where a rule reads more than the last names: packages above (nested too), excluded
    // places above, build folders told by their parent, trash anywhere above, names that are not
    // ASCII, places the mapping moves and the startup disk's data volume.
    const PathTree tree({
        "/home/ann/Library/Developer/Xcode/DerivedData/App-abc/Build/x.o",
        "/home/ann/code/DerivedData/ModuleCache.noindex/m.pcm",
        "/home/ann/code/DerivedData/Other/y",
        "/home/ann/proj/.build/debug/a.o",
        "/home/ann/proj/Package.swift",
        "/home/ann/proj/sub/target/b",
        "/home/ann/rust/target/debug/b",
        "/home/ann/rust/Cargo.toml",
        "/home/ann/web/node_modules/left-pad/index.js",
        "/home/ann/py/.venv/lib/site.py",
        "/home/ann/.npm/_cacache/x",
        "/home/ann/.gradle/caches/y",
        "/home/ann/.cache/pip/http/a",
        "/home/ann/.cache/huggingface/hub/m",
        "/home/ann/.local/share/Trash/files/old/node_modules/x",
        "/home/ann/.local/share/Trash/info/old.trashinfo",
        "/home/ann/.ssh/keys/node_modules/x",
        "/home/ann/Applications/Tool.app/Contents/MacOS/tool",
        "/home/ann/Documents/Outer.app/Inner.bundle/node_modules/x",
        "/home/ann/Pictures/Lib.photoslibrary/originals/a.jpg",
        "/home/ann/Library/Containers/com.acme.installed/Data/Library/Caches/c",
        "/home/ann/Library/Containers/com.apple.mail/Data/Library/Mail Downloads/att.pdf",
        "/home/ann/Library/Containers/com.other/Data/tmp/t",
        "/home/ann/Library/Containers/com.other/Data/Documents/d",
        "/home/ann/.var/app/org.example.Tool/cache/z",
        "/home/ann/T\xC3\xA9l\xC3\xA9\x63hargements/ubuntu.iso",
        "/home/ann/Documents/Cafe\xCC\x81/.Trash/r\xC3\xA9sum\xC3\xA9.pdf",
        "/home/bob/.local/share/Trash/files/x",
        "/media/ann/USB/.Trash-1000/files/y",
        "/media/ann/USB/photos/Album.app/p.jpg",
        "/mnt/disk/Backups.backupdb/node_modules/z",
        "/System/Volumes/Data/Users/ann/Library/Caches/com.x/y",
        "/System/Volumes/Data/Applications/App.app/Contents/z",
        "/usr/local/bin/tool",
        "/private/var/MobileSoftwareUpdate/u/v",
        "/Library/Developer/CommandLineTools/z",
    });
    AppNameCache names(testing::installedApplications());
    expectWalkAgreesWithWholePaths(*tree.node("/"), names);

    // The fixture reaches the rules that read beyond the last names.
    struct Case {
        // An empty titleStart accepts any title, since every string starts with the empty one;
        // such a case checks the category alone.
        std::string_view path;
        StorageCategory category;
        std::string_view titleStart;
    };
    // Expected answers are written out here because the comparison above would also pass if both
    // ways were wrong alike. They show which rule wins: node_modules counts as developer data
    // under web, but as trash inside the Trash folder and as app data below .ssh, and a file in
    // nested packages is named after the outer one.
    const std::vector<Case> cases = {
        {"/home/ann/web/node_modules/left-pad/index.js", StorageCategory::developer, ""},
        {"/home/ann/.local/share/Trash/files/old/node_modules/x", StorageCategory::trash, ""},
        {"/home/ann/.ssh/keys/node_modules/x", StorageCategory::appData, "Access keys"},
        {"/home/ann/Documents/Outer.app/Inner.bundle/node_modules/x", StorageCategory::documents,
         "Part of \u201cOuter\u201d"},
        {"/System/Volumes/Data/Users/ann/Library/Caches/com.x/y", StorageCategory::caches, ""},
    };
    for (const Case& c : cases) {
        WalkClassifier classifier(*tree.node("/"), annOnLinux(), names);
        std::vector<std::string_view> components;
        splitPath(c.path, components);
        // The walk's way down to the place: one node per level.
        std::vector<const FileNode*> nodes;
        // Climbs from the place to the root, which has no parent and is left out. Inserting at the
        // front turns the order round: for the index.js case the list becomes home, ann, web,
        // node_modules, left-pad, index.js.
        for (const FileNode* node = tree.node(c.path); node->parent() != nullptr;
             node = node->parent()) {
            nodes.insert(nodes.begin(), node);
        }
        Insight insight;
        // Depth counts from 1 and the list from 0, so index.js, the sixth node, is nodes[5] at
        // depth 6. The folders above go through the classifier first, as in a walk; only the last
        // answer is kept.
        for (std::size_t depth = 1; depth <= nodes.size(); ++depth) {
            insight = classifier.classify(*nodes[depth - 1], depth);
        }
        EXPECT_EQ(insight.category, c.category) << c.path;
        EXPECT_TRUE(shownText(insight.title).starts_with(c.titleStart))
            << c.path << ": " << shownText(insight.title);
    }
}

TEST(WalkClassifier, AHundredThousandLevelChainIsClassifiedAndAnalysed) {
    // Xcode's folder never covers its contents, so the overview walks the chain to its end. The
    // chain is built and walked without recursion; nothing may recurse over it.
    constexpr std::size_t levels = 100'000;
    TreeBuilder builder("/home/ann/Library/Developer/Xcode", "Xcode");
    FileNode* folder = builder.root();
    // Each round hangs the new folder below the previous one, so afterwards the variable points at
    // the deepest folder, where the files and packages go.
    for (std::size_t level = 0; level < levels; ++level) {
        folder = builder.folder(folder, "d");
    }
    FileNode* tool = builder.package(folder, "Tool.app");
    FileNode* inside = builder.file(tool, "tool", 12 * MiB);
    FileNode* modules = builder.folder(folder, "node_modules");
    FileNode* script = builder.file(modules, "index.js", 11 * MiB);
    FileNode* notes = builder.file(folder, "notes.txt", 1 * MiB);
    // The pointers taken while building are compared with nodes of the finished tree below, so
    // finish() must leave the nodes at their addresses.
    const auto tree = builder.finish();
    const FileNode& root = *tree->root();
    AppNameCache names(testing::installedApplications());

    // Only these five are compared with their whole paths. Doing so for each chain folder would
    // mean going over about 100,000 × 100,001 / 2, or 5 billion, names.
    const std::vector<const FileNode*> bottom = {tool, inside, modules, script, notes};
    std::vector<Insight> bottomAnswers(bottom.size());
    std::size_t chainFolders = 0;
    std::size_t nodes = 0;
    WalkClassifier classifier(root, annOnLinux(), names);
    TreeWalk walk(root);
    while (const FileNode* node = walk.next()) {
        Insight insight = classifier.classify(*node, walk.depth());
        nodes += 1;
        if (node->name() == "d") {
            // The condition adds 1 or 0, so the count reaches the number of levels only if each
            // chain folder has this category and title and leaves its contents uncovered.
            chainFolders += insight.category == StorageCategory::developer &&
                            shownText(insight.title) == "Developer data" && !insight.coversContents;
        }
        const auto at = std::find(bottom.begin(), bottom.end(), node);
        if (at != bottom.end()) {
            // Answers are stored at the node's position in the bottom list, whatever order the
            // walk reaches them in. The move comes last because the check above still reads the
            // insight.
            bottomAnswers[static_cast<std::size_t>(at - bottom.begin())] = std::move(insight);
        }
    }
    // The chain's 100,000 folders plus the five nodes at the bottom; the root is not among them.
    EXPECT_EQ(nodes, levels + 5);
    EXPECT_EQ(chainFolders, levels);
    // At the bottom, the walk's answers are those of the whole paths.
    for (std::size_t i = 0; i < bottom.size(); ++i) {
        EXPECT_EQ(bottomAnswers[i], Insight::classify(*bottom[i], annOnLinux(), names))
            << bottom[i]->name();
    }
    // Both titles come from a folder above the file: the package around it, and the node_modules
    // folder that holds the script.
    EXPECT_EQ(shownText(Insight::classify(*inside, annOnLinux(), names).title),
              "Part of \u201cTool\u201d");
    EXPECT_EQ(shownText(Insight::classify(*script, annOnLinux(), names).title),
              "JavaScript packages (node_modules)");

    const auto rows = buildOverview(*tree->root(), annOnLinux(), names);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].category, StorageCategory::developer);
    // 12 MiB in the package, 11 MiB in node_modules and 1 MiB of notes, all in the one developer
    // row.
    EXPECT_EQ(rows[0].bytes, 24 * MiB);
    ASSERT_FALSE(rows[0].items.empty());
    // The item is the package itself, not the file inside it, and it comes before the smaller
    // node_modules.
    EXPECT_EQ(rows[0].items[0].node, tool);

    const auto suggestions =
        findSuggestions(*tree->root(), std::chrono::system_clock::now(), annOnLinux());
    ASSERT_EQ(suggestions.size(), 1u);
    EXPECT_EQ(suggestions[0].id, "nodeModules");
    // The suggestion names the folder as a whole rather than the script in it, and the larger
    // Tool.app leads to no suggestion.
    EXPECT_EQ(suggestions[0].nodes, std::vector<FileNode*>{modules});

    std::vector<SunburstSegment> segments;
    // The angles span a full circle. Each chain folder down there has a single child, so a ring
    // holds one segment and the count equals the number of rings drawn.
    SunburstSegment::build(*tree->root(), 1, 0, segments, 0, 2 * std::numbers::pi);
    EXPECT_EQ(segments.size(), 5u);  // the chain's first five rings
}

}  // namespace
}  // namespace velmora
