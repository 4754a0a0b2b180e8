/*
 * Checks which entries of a finished tree collectFolderSizes records and under which keys. Each
 * test adds nodes through a TreeBuilder, calls finish(), and only then collects from the tree's
 * root. The result map is compared whole, so an extra key fails a test just as a missing one does.
 */
#include "engine/history/scan_record.hpp"

#include <gtest/gtest.h>

#include "support/tree_builder.hpp"

namespace velmora {
namespace {

using testing::MiB;
using testing::TreeBuilder;

using Sizes = std::map<std::string, std::int64_t>;

Sizes collect(const FileNode& root) {
    Sizes sizes;
    // With an empty prefix the keys carry no leading slash: a child of the root is "a" and its
    // child "a/b".
    collectFolderSizes(root, "", 1, sizes);
    return sizes;
}

TEST(CollectFolderSizes, RecordsFoldersFromTwentyMiB) {
    TreeBuilder builder;
    FileNode* enough = builder.folder(builder.root(), "enough");
    builder.file(enough, "f", 20 * MiB);
    FileNode* short1 = builder.folder(builder.root(), "short");
    builder.file(short1, "f", 20 * MiB - 1);
    builder.file(builder.root(), "big file", 900 * MiB);
    auto tree = builder.finish();
    EXPECT_EQ(collect(*tree->root()), (Sizes{{"enough", 20 * MiB}}));
}

TEST(CollectFolderSizes, StopsAtLevelFourAndBelowSmallFolders) {
    TreeBuilder builder;
    FileNode* level = builder.root();
    // The folder e sits at level 5 and holds the same 30 MiB as its parents, so only its depth can
    // keep it out.
    for (const char* name : {"a", "b", "c", "d", "e"}) {
        level = builder.folder(level, name);
    }
    builder.file(level, "f", 30 * MiB);
    // 25 MiB below a 10 MiB folder cannot happen; a folder with a small sibling shows the skip.
    FileNode* small = builder.folder(builder.root(), "small");
    FileNode* inner = builder.folder(small, "inner");
    builder.file(inner, "f", 10 * MiB);
    auto tree = builder.finish();
    EXPECT_EQ(
        collect(*tree->root()),
        (Sizes{{"a", 30 * MiB}, {"a/b", 30 * MiB}, {"a/b/c", 30 * MiB}, {"a/b/c/d", 30 * MiB}}));
}

TEST(CollectFolderSizes, RecordsPackagesButNothingInside) {
    TreeBuilder builder;
    FileNode* app = builder.package(builder.root(), "Big.app");
    FileNode* contents = builder.folder(app, "Contents");
    builder.file(contents, "binary", 500 * MiB);
    auto tree = builder.finish();
    EXPECT_EQ(collect(*tree->root()), (Sizes{{"Big.app", 500 * MiB}}));
}

TEST(CollectFolderSizes, KeysJoinAGivenPrefix) {
    TreeBuilder builder;
    FileNode* folder = builder.folder(builder.root(), "x");
    builder.file(folder, "f", 21 * MiB);
    auto tree = builder.finish();
    Sizes sizes;
    // The level passed is that of the root's children: starting at 4, the last one recorded, x
    // still gets in.
    collectFolderSizes(*tree->root(), "top", 4, sizes);
    EXPECT_EQ(sizes, (Sizes{{"top/x", 21 * MiB}}));
}

}  // namespace
}  // namespace velmora
