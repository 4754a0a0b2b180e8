/*
 * Drives TreeWalk over trees built in memory and checks the order, paths and depths it reports,
 * its two skip calls and the state that folders hand down. The tests call next() until it returns
 * null and, between calls, ask the walk about the node it returned last. Three tests share the
 * shape from sampleTree(), with joined() turning path parts into text for comparison; the last one
 * uses a very deep chain instead.
 */
#include "engine/tree/tree_walk.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "support/tree_builder.hpp"

namespace velmora {
namespace {

using testing::TreeBuilder;

// A slash goes only between parts, and not after a part that already ends in one: {"/", "scan",
// "a"} gives "/scan/a", not "//scan/a". An empty path gives empty text.
std::string joined(std::span<const std::string_view> path) {
    std::string text;
    for (const std::string_view name : path) {
        if (!text.empty() && text.back() != '/') {
            text.push_back('/');
        }
        text.append(name);
    }
    return text;
}

// "/scan" holding the folders a (the file a1, the folder a2 holding a2x) and b (b1), and the file
// c: a, b, c in their finished order.
std::shared_ptr<ScanTree> sampleTree() {
    // Order of adding, falling size (a holds 35, b 20, c 10; a1 30, a2 5) and names all agree, so
    // the expected lists hold whichever of them orders siblings. Keep that when adding nodes.
    TreeBuilder builder("/scan", "scan");
    FileNode* a = builder.folder(builder.root(), "a");
    FileNode* b = builder.folder(builder.root(), "b");
    builder.file(builder.root(), "c", 10);
    builder.file(a, "a1", 30);
    builder.file(builder.folder(a, "a2"), "a2x", 5);
    builder.file(b, "b1", 20);
    return builder.finish();
}

TEST(TreeWalk, VisitsEveryNodeBelowTheRootBeforeItsContentsWithItsPath) {
    const auto tree = sampleTree();

    const std::vector<std::string_view> rootPath = {"/", "scan"};
    std::vector<std::pair<std::string, std::size_t>> seen;
    TreeWalk walk(*tree->root(), rootPath);
    while (const FileNode* node = walk.next()) {
        EXPECT_EQ(walk.path().back(), node->name());
        // Compared by address: parent() has to be the very node in the tree, not an equal one.
        EXPECT_EQ(&walk.parent(), node->parent());
        seen.emplace_back(joined(walk.path()), walk.depth());
    }
    const std::vector<std::pair<std::string, std::size_t>> expected = {
        {"/scan/a", 1}, {"/scan/a/a1", 2}, {"/scan/a/a2", 2}, {"/scan/a/a2/a2x", 3},
        {"/scan/b", 1}, {"/scan/b/b1", 2}, {"/scan/c", 1},
    };
    EXPECT_EQ(seen, expected);

    // Without a root path, paths are the names below the root; a root without children gives
    // nothing, nor does a file.
    TreeWalk names(*tree->root()->child("a"));
    ASSERT_NE(names.next(), nullptr);
    EXPECT_EQ(joined(names.path()), "a1");
    TreeBuilder empty;
    // The tree from finish() is a temporary that lives until the end of the full expression, so
    // next() has to be called within it.
    EXPECT_EQ(TreeWalk(*empty.finish()->root()).next(), nullptr);
    EXPECT_EQ(TreeWalk(*tree->root()->child("c")).next(), nullptr);
}

TEST(TreeWalk, SkipsTheContentsOrTheLaterSiblingsOfTheCurrentNode) {
    struct Case {
        const char* skipChildrenOf;  // path below the root, or empty
        const char* skipSiblingsOf;
        std::vector<std::string> visited;
    };
    // An empty field turns its skip off, since a visited path has at least one name. Skipping
    // siblings at a/a1 drops a2 together with a2x, but b still follows because the skip reaches
    // only a's level.
    const std::vector<Case> cases = {
        {"", "", {"a", "a/a1", "a/a2", "a/a2/a2x", "b", "b/b1", "c"}},
        {"a", "", {"a", "b", "b/b1", "c"}},
        {"a/a2", "", {"a", "a/a1", "a/a2", "b", "b/b1", "c"}},
        {"", "a/a1", {"a", "a/a1", "b", "b/b1", "c"}},
        // The contents of the node itself are still visited.
        {"", "a", {"a", "a/a1", "a/a2", "a/a2/a2x"}},
        {"b", "b", {"a", "a/a1", "a/a2", "a/a2/a2x", "b"}},
        {"c", "c", {"a", "a/a1", "a/a2", "a/a2/a2x", "b", "b/b1", "c"}},
    };
    const auto tree = sampleTree();
    for (const Case& c : cases) {
        std::vector<std::string> visited;
        TreeWalk walk(*tree->root());
        while (walk.next() != nullptr) {
            const std::string path = joined(walk.path());
            visited.push_back(path);
            // The node is recorded before either skip, so it stays in the list itself; the skips
            // only change what later next() calls return.
            if (path == c.skipChildrenOf) {
                walk.skipChildren();
            }
            if (path == c.skipSiblingsOf) {
                walk.skipSiblings();
            }
        }
        EXPECT_EQ(visited, c.visited) << c.skipChildrenOf << " / " << c.skipSiblingsOf;
    }
}

TEST(TreeWalk, FoldersPassTheirStateToTheirContents) {
    struct State {
        std::string mark;
        int childrenSeen = 0;
    };
    const auto tree = sampleTree();

    std::vector<std::string> seen;
    TreeWalk<State> walk(*tree->root(), {}, State{"root"});
    while (walk.next() != nullptr) {
        State& above = walk.above();
        // The reference reaches the state shared by all siblings, so the count lasts: a makes
        // root's 1 and b makes it 2. b's contents get a copy taken after that, so b1 counts its
        // copy to 3 while root's stays at 2, and c then makes it 3 as well.
        above.childrenSeen += 1;
        seen.push_back(joined(walk.path()) + ":" + above.mark + std::to_string(above.childrenSeen));
        if (joined(walk.path()) == "a") {
            walk.enterWith(State{"A"});  // a2 gets no state of its own: a copy of a's
        }
    }
    const std::vector<std::string> expected = {
        "a:root1", "a/a1:A1", "a/a2:A2", "a/a2/a2x:A3", "b:root2", "b/b1:root3", "c:root3",
    };
    EXPECT_EQ(seen, expected);
}

TEST(TreeWalk, WalksAHundredThousandLevelsWithoutRecursing) {
    constexpr std::size_t levels = 100'000;
    TreeBuilder builder("/scan", "scan");
    FileNode* folder = builder.root();
    for (std::size_t level = 0; level < levels; ++level) {
        folder = builder.folder(folder, level % 2 == 0 ? "even" : "odd");
    }
    builder.file(folder, "bottom.txt", 7);
    const auto tree = builder.finish();

    std::size_t nodes = 0;
    const std::vector<std::string_view> rootPath = {"/", "scan"};
    TreeWalk walk(*tree->root(), rootPath);
    while (const FileNode* node = walk.next()) {
        nodes += 1;
        // In a single chain the n-th node lies at depth n, and its path has the two root parts
        // plus n names. ASSERT ends the test at the first mismatch instead of reporting up to
        // 100,001 of them.
        ASSERT_EQ(walk.depth(), nodes);
        ASSERT_EQ(walk.path().size(), 2 + nodes);
        ASSERT_EQ(walk.path().back(), node->name());
    }
    EXPECT_EQ(nodes, levels + 1);
}

}  // namespace
}  // namespace velmora
