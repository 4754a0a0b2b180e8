#include "engine/tree/scan_tree.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmora {
namespace {

// Nodes come from one end of an arena's spans and names from the other; folders of many
// children and very long names take spans of their own. Whatever the mix, no node, name or child
// array may overwrite another.
TEST(NodeArena, KeepsEveryNodeNameAndChildArrayIntactAcrossSpans) {
    ScanTree tree;
    NodeArena& arena = tree.makeArena();
    FileNode* root = arena.makeDirectory("root", false, FileKind::other);
    tree.setRoot(root);
    const auto nameOf = [](std::size_t i) {
        // Lengths from 1 to 300 bytes, and now and then one far longer than a span's share.
        const std::size_t length = i % 997 == 0 ? 50'000 : 1 + (i * 7919) % 300;
        return std::string(length, static_cast<char>('a' + i % 26));
    };
    std::vector<FileNode*> folders;
    std::vector<std::vector<FileNode*>> children;
    std::size_t made = 0;
    for (const std::size_t width : {3, 1, 10'000, 40, 0, 5'000, 200}) {
        FileNode* folder = arena.makeDirectory(nameOf(made++), false, FileKind::other);
        std::vector<FileNode*> files;
        for (std::size_t i = 0; i < width; ++i) {
            const std::string name = nameOf(made++);
            files.push_back(arena.makeFile(name, FileKind::other, static_cast<std::int64_t>(made)));
        }
        arena.setChildren(folder, files);
        folders.push_back(folder);
        children.push_back(files);
    }
    arena.setChildren(root, folders);

    std::size_t expected = 0;
    ASSERT_EQ(root->children().size(), folders.size());
    for (std::size_t f = 0; f < folders.size(); ++f) {
        EXPECT_EQ(folders[f]->name(), nameOf(expected++));
        EXPECT_EQ(folders[f]->parent(), root);
        const auto kids = folders[f]->children();
        ASSERT_EQ(std::vector<FileNode*>(kids.begin(), kids.end()), children[f]);
        for (const FileNode* file : kids) {
            const std::string name = nameOf(expected++);
            ASSERT_EQ(file->name(), name);
            ASSERT_EQ(file->size(), static_cast<std::int64_t>(expected));
            ASSERT_EQ(file->parent(), folders[f]);
        }
    }
}

}  // namespace
}  // namespace velmora
