/*
 * Builds a small tree, detaches a folder and a file, and checks that a node list and duplicate
 * groups lose both along with what lay in the folder.
 */
#include "model/removed_nodes.hpp"

#include <gtest/gtest.h>

#include "support/rooted_tree.hpp"

namespace velmora {
namespace {

using testing::RootedTree;

TEST(RemovedNodes, PruningDropsRemovedNodesAndWhatLiesInsideThem) {
    RootedTree tree("/scan");
    FileNode* folder = tree.folder("F");
    FileNode* inside = tree.file("F/deep/inside", 4);
    FileNode* file = tree.file("file", 3);
    FileNode* kept = tree.file("kept", 2);
    FileNode* alsoKept = tree.file("G/also", 1);
    auto owner = tree.finish();
    const std::vector<FileNode*> removedList = {folder, file};
    folder->removeFromParent();
    file->removeFromParent();
    const RemovedNodes removed(removedList);

    // inside is not in removedList; it goes because it lies under folder. The survivors keep their
    // order.
    std::vector<FileNode*> list = {kept, inside, file, alsoKept, folder};
    pruneRemoved(list, removed);
    EXPECT_EQ(list, (std::vector<FileNode*>{kept, alsoKept}));

    FileNode* g = alsoKept->parent();
    const std::vector<DuplicateGroup> groups = {
        {"pair", {inside, kept}},
        {"three", {kept, file, alsoKept}},
        {"untouched", {kept, alsoKept}},
        {"gone", {inside, file}},
    };
    // pair is left with kept alone and gone with nothing, so both groups go; three still has two
    // files.
    const std::vector<DuplicateGroup> expected = {
        {"three", {kept, alsoKept}},
        {"untouched", {kept, alsoKept}},
    };
    EXPECT_EQ(prunedGroups(groups, removed), expected);
    EXPECT_FALSE(removed.covers(*g));
}

}  // namespace
}  // namespace velmora
