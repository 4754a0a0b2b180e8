#include "engine/tree/scan_tree.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/tree_builder.hpp"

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

std::vector<std::string> childNames(const FileNode& folder) {
    std::vector<std::string> names;
    for (const FileNode* child : folder.children()) {
        names.emplace_back(child->name());
    }
    return names;
}

// A move of thousands of items into one folder gives that folder one new child array, not one per
// item: the tree's memory grows by about the array and the items come out in order.
TEST(ScanTree, ManyArrivalsInOneFolderTakeOnePass) {
    constexpr int count = 8'000;
    testing::TreeBuilder builder;
    FileNode* source = builder.folder(builder.root(), "source");
    std::vector<FileNode*> files;
    for (int i = 0; i < count; ++i) {
        files.push_back(builder.file(source, "f" + std::to_string(i), 4096 * (1 + i % 7)));
    }
    FileNode* trashFiles = builder.folder(builder.folder(builder.root(), "Trash"), "files");
    builder.file(trashFiles, "earlier", 4096);
    auto tree = builder.finish();
    const std::int64_t total = tree->root()->size();

    std::vector<std::string> paths;
    std::vector<ScanTree::Arrival> arrivals;
    paths.reserve(files.size());
    for (FileNode* file : files) {
        file->removeFromParent();
        paths.push_back("Trash/files/" + std::string(file->name()));
    }
    for (std::size_t i = 0; i < files.size(); ++i) {
        arrivals.push_back({files[i], paths[i]});
    }
    const std::size_t before = tree->reservedBytes();
    const ScanTree::Arrived arrived = tree->moveInto(arrivals);

    EXPECT_LE(tree->reservedBytes() - before, std::size_t{4} << 20);
    EXPECT_TRUE(arrived.displaced.empty());
    EXPECT_EQ(tree->root()->size(), total);
    EXPECT_EQ(source->size(), 0);
    ASSERT_EQ(trashFiles->children().size(), std::size_t{count} + 1);
    std::int64_t sum = 0;
    const FileNode* previous = nullptr;
    for (const FileNode* child : trashFiles->children()) {
        EXPECT_EQ(child->parent(), trashFiles);
        if (previous != nullptr) {
            ASSERT_GE(previous->size(), child->size());
        }
        previous = child;
        sum += child->size();
    }
    EXPECT_EQ(trashFiles->size(), sum);
}

// The place an item lands in held nothing at that moment: a node of that name is stale (its item
// was deleted by another program) and leaves the tree instead of being counted twice.
TEST(ScanTree, AnArrivalDisplacesAStaleNodeOfItsNameAndMakesMissingFolders) {
    testing::TreeBuilder builder;
    FileNode* source = builder.folder(builder.root(), "source");
    FileNode* moving = builder.file(source, "a", 30);
    FileNode* detour = builder.file(source, "b", 5);
    FileNode* elsewhere = builder.file(source, "c", 7);
    FileNode* trashFiles = builder.folder(builder.folder(builder.root(), "Trash"), "files");
    FileNode* stale = builder.file(trashFiles, "a", 100);
    builder.file(trashFiles, "other", 50);
    builder.file(builder.root(), "plain", 1);
    auto tree = builder.finish();
    for (FileNode* node : {moving, detour, elsewhere}) {
        node->removeFromParent();
    }
    FileNode* record = tree->makeFile("a.trashinfo", 2);

    const std::vector<ScanTree::Arrival> arrivals = {{record, "Trash/info/a.trashinfo"},
                                                     {moving, "Trash/files/a"},
                                                     {detour, "plain/b"},
                                                     {elsewhere, "new/deeper/c2"}};
    const ScanTree::Arrived arrived = tree->moveInto(arrivals);

    EXPECT_EQ(arrived.displaced, std::vector<FileNode*>{stale});
    EXPECT_EQ(stale->parent(), nullptr);
    EXPECT_EQ(childNames(*trashFiles), (std::vector<std::string>{"other", "a"}));
    EXPECT_EQ(trashFiles->size(), 80);
    EXPECT_EQ(moving->parent(), trashFiles);
    EXPECT_EQ(detour->parent(), nullptr) << "a file holds nothing";
    EXPECT_EQ(tree->root()->descendant("Trash/info/a.trashinfo"), record);
    EXPECT_EQ(tree->root()->descendant("new/deeper/c2"), elsewhere);
    EXPECT_EQ(elsewhere->name(), "c2");
    EXPECT_EQ(arrived.firstMade,
              (std::vector<FileNode*>{tree->root()->descendant("Trash/info"), nullptr, nullptr,
                                      tree->root()->descendant("new")}));
    EXPECT_EQ(tree->root()->size(), 30 + 50 + 1 + 2 + 7);
    EXPECT_EQ(childNames(*tree->root()),
              (std::vector<std::string>{"Trash", "new", "plain", "source"}));
}

// An item that left a folder it came with leaves that folder on disk: an arrival without a node
// makes the folders its path lacks, counts no bytes, and goes no further than a file on its way.
TEST(ScanTree, AnArrivalWithoutANodeMakesOnlyTheFoldersOfItsPath) {
    testing::TreeBuilder builder;
    FileNode* trash = builder.folder(builder.root(), "Trash");
    FileNode* info = builder.folder(trash, "info");
    builder.file(info, "kept.trashinfo", 3);
    builder.file(builder.root(), "plain", 1);
    auto tree = builder.finish();

    const std::vector<ScanTree::Arrival> arrivals = {{nullptr, "Trash/files"},
                                                     {nullptr, "Trash/info"},
                                                     {nullptr, "plain/inside"},
                                                     {nullptr, "Trash/files"},
                                                     {nullptr, "new/deeper"}};
    const ScanTree::Arrived arrived = tree->moveInto(arrivals);

    EXPECT_TRUE(arrived.displaced.empty());
    EXPECT_EQ(arrived.firstMade,
              (std::vector<FileNode*>{tree->root()->descendant("Trash/files"), nullptr, nullptr,
                                      nullptr, tree->root()->descendant("new")}));
    EXPECT_EQ(childNames(*trash), (std::vector<std::string>{"info", "files"}))
        << "a folder is made once, the one that was there is kept";
    EXPECT_EQ(trash->child("info"), info);
    EXPECT_NE(tree->root()->descendant("new/deeper"), nullptr);
    EXPECT_TRUE(tree->root()->descendant("new/deeper")->children().empty());
    EXPECT_EQ(tree->root()->child("plain")->isDirectory(), false);
    EXPECT_EQ(tree->root()->size(), 3 + 1);
}

}  // namespace
}  // namespace velmora
