#include "engine/analyses/protected_contents.hpp"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace velmora
