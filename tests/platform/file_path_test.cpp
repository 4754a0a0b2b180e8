#include "platform/file_path.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/temporary_folder.hpp"

namespace velmora {
namespace {

using testing::TemporaryFolder;

TEST(FilePath, KnowsANormalisedAbsolutePath) {
    struct Case {
        std::string path;
        bool normalised;
    };
    const std::vector<Case> cases = {
        {"/", true},      {"/a/b", true},    {"/a b/%c\nd", true}, {"//a", false},
        {"/a/b/", false}, {"/a/./b", false}, {"/a/../b", false},   {"/..", false},
        {"a/b", false},   {"", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isNormalisedAbsolutePath(c.path), c.normalised) << c.path;
    }
}

TEST(FilePath, SplitsOffTheParent) {
    EXPECT_EQ(parentPath("/a/b"), "/a");
    EXPECT_EQ(parentPath("/a"), "/");
    EXPECT_EQ(parentPath("/"), "/");
}

TEST(FilePath, JoinsWithExactlyOneSlash) {
    const struct {
        std::string_view folder, name, joined;
    } cases[] = {
        {"/a", "b", "/a/b"},  {"/", "b", "/b"},        {"", "b", "/b"},
        {"/a/", "b", "/a/b"}, {"/a", "b c", "/a/b c"}, {"/a", "\xff", "/a/\xff"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(joinPath(c.folder, c.name), c.joined) << c.folder << " + " << c.name;
        std::string path(c.folder);
        appendPathComponent(path, c.name);
        EXPECT_EQ(path, c.joined);
    }
}

TEST(FilePath, OpensFoldersOnlyWithoutLinks) {
    TemporaryFolder root;
    ASSERT_EQ(::mkdir((root / "real").c_str(), 0700), 0);
    ASSERT_EQ(::mkdir((root / "real/inner").c_str(), 0700), 0);
    ASSERT_EQ(::symlink((root / "real").c_str(), (root / "link").c_str()), 0);
    const std::string base = *resolvedPath(root.path());

    EXPECT_TRUE(openFolderWithoutLinks(base + "/real/inner"));
    EXPECT_TRUE(openFolderWithoutLinks("/"));
    EXPECT_FALSE(openFolderWithoutLinks(base + "/link/inner"));
    EXPECT_FALSE(openFolderWithoutLinks(base + "/link"));
    EXPECT_FALSE(openFolderWithoutLinks(base + "/real/../real"));
    EXPECT_FALSE(openFolderWithoutLinks(base + "/missing"));
    EXPECT_EQ(resolvedPath(base + "/link/inner"), base + "/real/inner");
}

}  // namespace
}  // namespace velmora
