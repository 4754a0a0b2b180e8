#include "engine/analyses/protected_contents.hpp"

#include <gtest/gtest.h>

#include "platform/localized.hpp"
#include "support/tree_builder.hpp"

namespace velmora {
namespace {

using testing::TreeBuilder;

// What an item that leaves the tree takes from the folders above it: itself when protected,
// and every protected item inside it, also when it is protected itself.
TEST(ProtectedContents, ForgettingAnItemTakesItselfAndWhatItHoldsFromEveryFolderAbove) {
    TreeBuilder b;
    FileNode* home = b.folder(b.root(), "home");
    FileNode* keyrings = b.folder(home, "keyrings");  // protected, and holds a protected item
    FileNode* login = b.file(keyrings, "login.keyring", 10);
    FileNode* other = b.file(home, "credentials.db", 10);  // protected, stays
    const auto tree = b.finish();
    ProtectedContents contents;
    contents.addProtected(*login);
    contents.addProtected(*keyrings);
    contents.addProtected(*other);
    ASSERT_EQ(contents.countInside(*home), 3U);
    ASSERT_EQ(contents.countInside(*tree->root()), 3U);

    contents.forget(*keyrings);
    EXPECT_EQ(contents.countInside(*home), 1U);
    EXPECT_EQ(contents.countInside(*tree->root()), 1U);
    EXPECT_EQ(contents.namedInside(*home), std::vector<const FileNode*>{other});

    contents.forget(*other);
    EXPECT_EQ(contents.countInside(*home), 0U);
    EXPECT_EQ(contents.countInside(*tree->root()), 0U);
}

// The walk records a folder before what it holds. What is named is what a person would call
// protected: the keyrings and the Trash, not the apps' data folder around them nor the Trash's
// own files folder. All four still count, so the folders above stay refused.
TEST(ProtectedContents, NamesTheItemsNotTheirContainerNorTheirParts) {
    TreeBuilder b;
    FileNode* local = b.folder(b.root(), ".local");
    FileNode* share = b.folder(local, "share");
    FileNode* keyrings = b.folder(share, "keyrings");
    b.file(keyrings, "login.keyring", 5000);
    FileNode* trash = b.folder(share, "Trash");
    FileNode* files = b.folder(trash, "files");
    b.file(files, "old.txt", 10);
    const auto tree = b.finish();
    ProtectedContents contents;
    contents.addProtected(*share, StorageCategory::appData);
    contents.addProtected(*keyrings, StorageCategory::system);
    contents.addProtected(*trash, StorageCategory::trash);
    contents.addProtected(*files, StorageCategory::trash);

    for (const FileNode* folder : {local, tree->root()}) {
        EXPECT_EQ(contents.countInside(*folder), 4U);
        EXPECT_EQ(contents.nameableInside(*folder), 2U);
        EXPECT_EQ(contents.namedInside(*folder), (std::vector<const FileNode*>{keyrings, trash}));
    }
    EXPECT_EQ(contents.namedInside(*share), (std::vector<const FileNode*>{keyrings, trash}));
    EXPECT_EQ(contents.countInside(*trash), 1U);
    EXPECT_EQ(contents.nameableInside(*trash), 0U);

    const Insight own{StorageCategory::other, Insight::Verdict::review};
    EXPECT_EQ(shownText(holdsProtectedInsight(own, *local, contents).explanation),
              "Inside it are items Velmora won't delete: “share/keyrings”, “share/Trash”.");

    // When the keyrings leave, the Trash is still named and nothing is counted twice.
    contents.forget(*keyrings);
    EXPECT_EQ(contents.countInside(*local), 3U);
    EXPECT_EQ(contents.nameableInside(*local), 1U);
    EXPECT_EQ(contents.namedInside(*local), std::vector<const FileNode*>{trash});
}

// A protected folder with nothing of another kind inside is named itself.
TEST(ProtectedContents, AProtectedFolderAloneIsNamed) {
    TreeBuilder b;
    FileNode* home = b.folder(b.root(), "home");
    FileNode* share = b.folder(home, "share");
    b.file(share, "app.db", 10);
    const auto tree = b.finish();
    ProtectedContents contents;
    contents.addProtected(*share, StorageCategory::appData);
    EXPECT_EQ(contents.namedInside(*home), std::vector<const FileNode*>{share});
    EXPECT_EQ(contents.nameableInside(*home), 1U);
}

}  // namespace
}  // namespace velmora
