/*
 * Checks how tree nodes add up bytes by kind, order their children, resolve paths and leave a
 * tree. Most tests describe a small tree through TreeBuilder, call finish(), and only then read
 * sizes, kind slots and child order. The node pointers handed out while building are used after
 * that call, so the finished tree is held in a local until the last assertion. The removal tests
 * go on to change a finished tree and look at the ancestors of the removed node. The last test
 * builds through NodeArena directly to reach a depth of a million folders.
 */
#include "engine/tree/file_node.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/tree_builder.hpp"

namespace velmora {
namespace {

using testing::MiB;
using testing::TreeBuilder;

// Reads the raw kind array at the position given by the kind's raw value, so a test sees the
// stored slot and not what bytesOfKind makes of it. Nothing here checks the index: pass a finished
// folder.
std::int64_t slot(const FileNode* node, FileKind kind) {
    return node->kindSizes()[static_cast<std::size_t>(rawValue(kind))];
}

TEST(FileNode, EmptyFolderHasEightZeroSlots) {
    TreeBuilder builder;
    FileNode* empty = builder.folder(builder.root(), "empty");
    auto tree = builder.finish();
    EXPECT_EQ(empty->size(), 0);
    // A folder without children still has its full array. The assertion stops the test before the
    // loop asks for single kinds.
    ASSERT_EQ(empty->kindSizes().size(), 8u);
    for (const FileKind kind : allFileKinds) {
        EXPECT_EQ(empty->bytesOfKind(kind), 0);
    }
    // No kind has bytes to win with, and the answer is still defined: other.
    EXPECT_EQ(empty->dominantKind(), FileKind::other);
}

// Image and video hold 2 MiB each, so only the tie rule decides, and video wins although the image
// was added first. The capital .JPG also has to land in the image slot.
TEST(FileNode, KindTieGoesToTheLowerRawValue) {
    TreeBuilder builder;
    FileNode* folder = builder.folder(builder.root(), "mixed");
    builder.file(folder, "PHOTO.JPG", 2 * MiB);
    builder.file(folder, "clip.mov", 2 * MiB);
    auto tree = builder.finish();
    EXPECT_EQ(slot(folder, FileKind::image), 2 * MiB);
    EXPECT_EQ(slot(folder, FileKind::video), 2 * MiB);
    EXPECT_EQ(folder->dominantKind(), FileKind::video);
}

// The app's 4 MiB picture and 1 MiB binary enter its ancestors as 5 MiB of app, whatever the kinds
// of the files inside.
TEST(FileNode, PackageBytesCountAsThePackagesKind) {
    TreeBuilder builder;
    FileNode* folder = builder.folder(builder.root(), "Applications");
    FileNode* app = builder.package(folder, "Editor.app");
    FileNode* contents = builder.folder(app, "Contents");
    builder.file(contents, "icon.png", 4 * MiB);
    builder.file(contents, "binary", 1 * MiB);
    FileNode* image = builder.package(folder, "Disk.sparsebundle");
    builder.file(image, "band", 1 * MiB);
    auto tree = builder.finish();

    EXPECT_EQ(app->kind(), FileKind::app);
    EXPECT_EQ(app->dominantKind(), FileKind::app);
    EXPECT_EQ(slot(app, FileKind::app), 5 * MiB);
    EXPECT_EQ(slot(folder, FileKind::app), 5 * MiB);
    // Not 4 MiB: the picture reached this folder only through the package, which had already
    // turned its bytes into app.
    EXPECT_EQ(slot(folder, FileKind::image), 0);
    // Inside the package the folders keep their own split.
    EXPECT_EQ(slot(contents, FileKind::image), 4 * MiB);
    // Being a package does not make a node an app. This one is of kind other, so its 1 MiB band
    // goes to the folder's other slot.
    EXPECT_EQ(image->kind(), FileKind::other);
    EXPECT_EQ(slot(folder, FileKind::other), 1 * MiB);
}

// With the root flagged as a package, even a picture directly below it is booked as other.
TEST(FileNode, RootInsideAPackageCountsEverythingAsOther) {
    TreeBuilder builder("/Apps/Editor.app/Contents", "Contents", /*rootIsPackage=*/true);
    builder.file(builder.root(), "icon.png", 3 * MiB);
    auto tree = builder.finish();
    EXPECT_EQ(slot(builder.root(), FileKind::other), 3 * MiB);
    EXPECT_EQ(slot(builder.root(), FileKind::image), 0);
    EXPECT_EQ(builder.root()->dominantKind(), FileKind::other);
}

// Sizes 10, 30, 10, 20 come out as b, d, a, c: the two tens stay in the order they were added. The
// parent links must survive the reordering.
TEST(FileNode, FinalizeSortsLargestFirstAndKeepsTiesInListingOrder) {
    TreeBuilder builder;
    FileNode* a = builder.file(builder.root(), "a", 10);
    FileNode* b = builder.file(builder.root(), "b", 30);
    FileNode* c = builder.file(builder.root(), "c", 10);
    FileNode* d = builder.file(builder.root(), "d", 20);
    auto tree = builder.finish();
    const auto kids = builder.root()->children();
    EXPECT_EQ(std::vector<FileNode*>(kids.begin(), kids.end()),
              (std::vector<FileNode*>{b, d, a, c}));
    EXPECT_EQ(builder.root()->size(), 70);
    for (FileNode* kid : kids) {
        EXPECT_EQ(kid->parent(), builder.root());
    }
}

// Small folders are sorted in place and large ones by a stable sort: both keep ties in listing
// order, on either side of the switch.
TEST(FileNode, SortKeepsTiesInListingOrderAtEverySize) {
    for (const std::size_t count : {0u, 1u, 2u, 31u, 32u, 33u, 100u}) {
        TreeBuilder builder;
        std::vector<FileNode*> listed;
        // The size (i * 7) % 5 runs 0, 2, 4, 1, 3 and repeats, so 100 nodes make five groups of 20
        // equal ones.
        for (std::size_t i = 0; i < count; ++i) {
            // Few distinct sizes, so most nodes tie with others.
            listed.push_back(builder.file(builder.root(), "f" + std::to_string(i),
                                          static_cast<std::int64_t>((i * 7) % 5)));
        }
        std::vector<FileNode*> expected = listed;
        std::stable_sort(
            expected.begin(), expected.end(),
            [](const FileNode* a, const FileNode* b) { return a->size() > b->size(); });
        // Sorts the vector itself. The expected order was taken from a copy beforehand, with the
        // standard stable sort as the reference.
        sortBySize(listed);
        EXPECT_EQ(listed, expected) << count;
    }
}

TEST(FileNode, ChildAndDescendantFindByExactName) {
    TreeBuilder builder;
    FileNode* a = builder.folder(builder.root(), "a");
    FileNode* b = builder.folder(a, "b");
    FileNode* c = builder.file(b, "c.txt", 5);
    auto tree = builder.finish();
    FileNode* root = builder.root();

    struct Case {
        const char* path;
        FileNode* expected;
    };
    // Empty path parts are skipped, so leading, doubled and trailing slashes change nothing and a
    // path without names means the node itself. Names match by exact case, and a path that
    // continues below a file finds nothing.
    const Case cases[] = {
        {"", root},     {"/", root},
        {"a", a},       {"a/b/c.txt", c},
        {"//a//b/", b}, {"a/x/c.txt", nullptr},
        {"A", nullptr}, {"a/b/c.txt/d", nullptr},
    };
    for (const auto& item : cases) {
        EXPECT_EQ(root->descendant(item.path), item.expected) << item.path;
    }
    EXPECT_EQ(a->child("b"), b);
    EXPECT_EQ(a->child("B"), nullptr);
}

TEST(FileNode, UrlJoinsNamesUpToTheRootPath) {
    TreeBuilder builder("/home/me");
    FileNode* folder = builder.folder(builder.root(), "Docs");
    FileNode* file = builder.file(folder, "a b.txt", 1);
    auto tree = builder.finish();
    EXPECT_EQ(builder.root()->url(), "/home/me");
    EXPECT_EQ(file->url(), "/home/me/Docs/a b.txt");

    // A root path that already ends in a slash must not give "//usr". The root's display name,
    // Disk, takes no part in the path.
    TreeBuilder top("/", "Disk");
    FileNode* usr = top.folder(top.root(), "usr");
    auto topTree = top.finish();
    EXPECT_EQ(usr->url(), "/usr");
}

TEST(FileNode, RemovalShrinksEveryAncestorAndRestoresOrder) {
    TreeBuilder builder;
    FileNode* root = builder.root();
    FileNode* f = builder.folder(root, "F");
    FileNode* g = builder.folder(root, "G");
    FileNode* picture = builder.file(f, "picture.png", 3 * MiB);
    builder.file(f, "song.mp3", 1 * MiB);
    builder.file(g, "notes.txt", 2 * MiB);
    auto tree = builder.finish();
    ASSERT_EQ(root->children()[0], f);  // 4 MiB ahead of 2 MiB

    // Takes 3 MiB from F and from the root. F falls from 4 to 1 MiB, below G's 2 MiB, so the two
    // must also change places.
    picture->removeFromParent();
    EXPECT_EQ(f->size(), 1 * MiB);
    EXPECT_EQ(root->size(), 3 * MiB);
    EXPECT_EQ(slot(f, FileKind::image), 0);
    EXPECT_EQ(slot(root, FileKind::image), 0);
    EXPECT_EQ(slot(root, FileKind::audio), 1 * MiB);
    EXPECT_EQ(root->children()[0], g);
    EXPECT_EQ(root->children()[1], f);
    EXPECT_EQ(f->children().size(), 1u);
    EXPECT_EQ(picture->parent(), nullptr);
    EXPECT_EQ(picture->size(), 3 * MiB);

    // The node has no parent any more, so a second removal must do nothing; subtracting again
    // would leave the root at 0 and F below zero.
    picture->removeFromParent();
    EXPECT_EQ(root->size(), 3 * MiB);
    EXPECT_EQ(f->size(), 1 * MiB);
}

TEST(FileNode, RemovingAPackageTakesItsKindFromEveryAncestor) {
    TreeBuilder builder;
    FileNode* root = builder.root();
    FileNode* apps = builder.folder(root, "Apps");
    FileNode* app = builder.package(apps, "Tool.app");
    builder.file(app, "data.png", 2 * MiB);
    builder.file(apps, "readme.txt", 1 * MiB);
    auto tree = builder.finish();

    // The 2 MiB must leave the app slot of both ancestors, where they were booked, though the file
    // inside is a picture.
    app->removeFromParent();
    EXPECT_EQ(slot(apps, FileKind::app), 0);
    EXPECT_EQ(slot(root, FileKind::app), 0);
    EXPECT_EQ(slot(root, FileKind::document), 1 * MiB);
    EXPECT_EQ(root->size(), 1 * MiB);
    // The detached package keeps its subtree.
    EXPECT_EQ(app->children().size(), 1u);
    EXPECT_EQ(app->size(), 2 * MiB);
}

TEST(FileNode, RemovingInsideAPackageShrinksThePackagesOwnSlot) {
    TreeBuilder builder;
    FileNode* app = builder.package(builder.root(), "Tool.app");
    FileNode* picture = builder.file(app, "data.png", 2 * MiB);
    builder.file(app, "binary", 1 * MiB);
    auto tree = builder.finish();

    // The picture was booked as app from its package upward, so its removal has to subtract there:
    // 3 MiB become 1 MiB. Subtracting by the file's own kind would drive the root's image slot
    // below zero.
    picture->removeFromParent();
    EXPECT_EQ(slot(app, FileKind::app), 1 * MiB);
    EXPECT_EQ(slot(builder.root(), FileKind::app), 1 * MiB);
    EXPECT_EQ(slot(builder.root(), FileKind::image), 0);
}

// A folder that shrinks moves behind larger siblings only. At 5 against 5 it stays in front,
// giving a, b, c and not b, c, a.
TEST(FileNode, RestoreOrderStopsInFrontOfAnEqualSibling) {
    TreeBuilder builder;
    FileNode* root = builder.root();
    FileNode* a = builder.folder(root, "a");
    FileNode* b = builder.file(root, "b", 5);
    FileNode* c = builder.file(root, "c", 5);
    FileNode* inside = builder.file(a, "x", 5);
    builder.file(a, "y", 5);
    auto tree = builder.finish();
    ASSERT_EQ(root->children()[0], a);

    inside->removeFromParent();  // a shrinks to 5, the same as b and c
    const auto kids = root->children();
    EXPECT_EQ(std::vector<FileNode*>(kids.begin(), kids.end()), (std::vector<FileNode*>{a, b, c}));
}

TEST(FileNode, DeepTreeSurvivesUrlAndDestruction) {
    // Deep enough that one stack frame per level, in building a path or in freeing nodes, would be
    // likely to exhaust an ordinary thread stack.
    constexpr int depth = 1'000'000;
    auto tree = std::make_shared<ScanTree>();
    NodeArena& arena = tree->makeArena();
    FileNode* root = arena.makeDirectory("root", false, FileKind::other);
    arena.setRootURL(root, "/r");
    tree->setRoot(root);
    FileNode* current = root;
    for (int i = 0; i < depth; ++i) {
        FileNode* next = arena.makeDirectory("d", false, FileKind::other);
        arena.setChildren(current, std::span<FileNode* const>(&next, 1));
        current = next;
    }
    const std::string path = current->url();
    // The root path "/r" has 2 bytes and each level adds the 2 bytes of "/d": 2,000,002 in all.
    EXPECT_EQ(path.size(), 2 + 2 * static_cast<std::size_t>(depth));
    EXPECT_NE(root->descendant("d/d/d"), nullptr);
    tree.reset();  // dropping the arenas never walks the tree
}

}  // namespace
}  // namespace velmora
