#include "platform/file_path.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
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

// A home behind a link is one place under two paths: whichever a scan is given, the home's own
// path names it, so the rules and the records that know the home by that path know it too. A
// link in the home to a folder elsewhere is named by where it leads, under either name of the
// home.
TEST(FilePath, NamesAScannedPlaceByTheHomesOwnPathOrWhereItReallyLies) {
    TemporaryFolder root;
    ASSERT_EQ(::mkdir((root / "real").c_str(), 0700), 0);
    ASSERT_EQ(::mkdir((root / "real/Music").c_str(), 0700), 0);
    ASSERT_EQ(::mkdir((root / "elsewhere").c_str(), 0700), 0);
    ASSERT_EQ(::symlink((root / "real").c_str(), (root / "home").c_str()), 0);
    ASSERT_EQ(::symlink((root / "elsewhere").c_str(), (root / "real/away").c_str()), 0);
    ASSERT_EQ(::symlink((root / "real/Music").c_str(), (root / "real/tunes").c_str()), 0);
    const std::string base = *resolvedPath(root.path());
    const std::string linked = base + "/home";
    const std::string real = base + "/real";
    const std::string elsewhere = base + "/elsewhere";
    struct Case {
        std::string path;
        std::string home;
        std::string named;
    };
    const std::vector<Case> cases = {
        {real, linked, linked},                          // the home by its real path
        {real + "/Music", linked, linked + "/Music"},    // a folder in it
        {linked + "/Music", real, real + "/Music"},      // the home's path is the real one
        {linked + "/Music", linked, linked + "/Music"},  // already named so
        {linked + "/tunes", linked, linked + "/tunes"},  // a link that stays in the home
        {elsewhere, linked, elsewhere},                  // outside the home
        {real + "/away", linked, elsewhere},             // a link out of the home leads out
        {linked + "/away", linked, elsewhere},           // under the home's own path too
        {linked + "/away", real, linked + "/away"},      // not named as the home's: as it is
        {real + "/away", real, elsewhere},               // a home that is no link
        {base, linked, base},                            // the home's parent
        {base + "/missing", linked, base + "/missing"},  // nothing there
        {"/", linked, "/"},
        {real, "/", real},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(scannedPlace(c.path, c.home), c.named) << c.path << " with home " << c.home;
    }
}

TEST(FilePath, TellsWhereAnOpenFolderIsOnlyWhileItsPathLeadsThere) {
    TemporaryFolder root;
    const std::string base = *resolvedPath(root.path());
    ASSERT_EQ(::mkdir((base + "/real").c_str(), 0700), 0);
    ASSERT_EQ(::mkdir((base + "/real/inner").c_str(), 0700), 0);
    ASSERT_EQ(::symlink((base + "/real").c_str(), (base + "/link").c_str()), 0);
    const FileDescriptor throughLink(
        ::open((base + "/link/inner").c_str(), O_RDONLY | O_DIRECTORY));
    ASSERT_TRUE(throughLink);
    EXPECT_EQ(pathOfOpenFolder(throughLink.get()), base + "/real/inner") << "no link in it";

    ASSERT_EQ(::rename((base + "/real").c_str(), (base + "/moved").c_str()), 0);
    EXPECT_EQ(pathOfOpenFolder(throughLink.get()), base + "/moved/inner") << "follows a move";

    // Removed: the kernel's name for it ends in " (deleted)", and a folder of that very name
    // made in its place is another folder.
    ASSERT_EQ(::rmdir((base + "/moved/inner").c_str()), 0);
    ASSERT_EQ(::mkdir((base + "/moved/inner (deleted)").c_str(), 0700), 0);
    EXPECT_EQ(pathOfOpenFolder(throughLink.get()), std::nullopt);

    const FileDescriptor top(::open("/", O_RDONLY | O_DIRECTORY));
    EXPECT_EQ(pathOfOpenFolder(top.get()), "/");
    EXPECT_EQ(pathOfOpenFolder(-1), std::nullopt);
}

TEST(FilePath, OpensFoldersBelowAnAnchorWithoutLinksEitherWay) {
    TemporaryFolder root;
    const std::string base = *resolvedPath(root.path());
    ASSERT_EQ(::mkdir((base + "/anchor").c_str(), 0700), 0);
    ASSERT_EQ(::mkdir((base + "/anchor/a").c_str(), 0700), 0);
    ASSERT_EQ(::mkdir((base + "/anchor/a/b").c_str(), 0700), 0);
    ASSERT_EQ(::mkdir((base + "/outside").c_str(), 0700), 0);
    ASSERT_EQ(::symlink((base + "/outside").c_str(), (base + "/anchor/a/out").c_str()), 0);
    ASSERT_EQ(::symlink("b", (base + "/anchor/a/near").c_str()), 0);
    ASSERT_EQ(::close(::creat((base + "/anchor/a/file").c_str(), 0600)), 0);
    const FileDescriptor anchor = openFolderWithoutLinks(base + "/anchor");
    ASSERT_TRUE(anchor);
    struct Case {
        std::string relative;
        int error;  // 0: opens
    };
    const std::vector<Case> cases = {
        {"", 0},
        {"a", 0},
        {"a/b", 0},
        {"a/out", ELOOP},
        {"a/near", ELOOP},
        {"a/out/x", ELOOP},
        {"a/missing", ENOENT},
        {"a/file", ENOTDIR},
        {"a/../a", EINVAL},
        {"./a", EINVAL},
        {"/a", EINVAL},
        {"a//b", EINVAL},
        {"a/", EINVAL},
    };
    const auto opensLike = [&](const FileDescriptor& fd, int error, const Case& c) {
        if (c.error == 0) {
            EXPECT_TRUE(fd) << c.relative;
            return;
        }
        EXPECT_FALSE(fd) << c.relative;
        // A link reached as a folder may also be reported as not a folder.
        EXPECT_TRUE(error == c.error || (c.error == ELOOP && error == ENOTDIR))
            << c.relative << ": " << error;
    };
    for (const Case& c : cases) {
        errno = 0;
        const FileDescriptor opened = openFolderBeneath(anchor.get(), c.relative);
        opensLike(opened, errno, c);
        errno = 0;
        const FileDescriptor byName = detail::openFolderBeneathByName(anchor.get(), c.relative);
        opensLike(byName, errno, c);
    }
}

}  // namespace
}  // namespace velmora
