/*
 * Covers the round trip from a path to a bookmark and back, and the paths for which both
 * directions must refuse. Each path is made inside a temporary folder, apart from the root and the
 * malformed ones.
 */
#include "platform/bookmark.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "support/temporary_folder.hpp"

namespace velmora {
namespace {

using testing::TemporaryFolder;

TEST(Bookmark, MadeForAnythingThatExistsAndResolvedWhileItDoes) {
    TemporaryFolder folder;
    const std::string place = folder / "place";
    std::filesystem::create_directory(place);
    const std::string brokenLink = folder / "broken";
    // The link's target does not exist, so this path passes only if existence is judged on the
    // link itself without following it.
    ASSERT_EQ(::symlink("missing", brokenLink.c_str()), 0);

    for (const std::string& path : {place, brokenLink, std::string("/")}) {
        const auto bookmark = makeBookmark(path);
        ASSERT_TRUE(bookmark.has_value()) << path;
        const auto resolved = resolveBookmark(*bookmark);
        ASSERT_TRUE(resolved.has_value()) << path;
        EXPECT_EQ(resolved->path, path);
        EXPECT_FALSE(resolved->isStale);
    }
    const auto bookmark = makeBookmark(place);
    std::filesystem::remove(place);
    EXPECT_EQ(resolveBookmark(*bookmark), std::nullopt);
}

TEST(Bookmark, PathsTheSystemWouldMisreadAreRefused) {
    TemporaryFolder folder;
    std::filesystem::create_directory(folder / "a");
    // The explicit length keeps the NUL in the string. A system call would stop reading at it and
    // see the folder `a`, which was created above, so an unchecked path would quietly name
    // something else.
    const std::string withNul = folder / std::string("a\0b", 3);
    for (const std::string& path :
         {std::string(), std::string("relative"), withNul, folder / "missing"}) {
        EXPECT_EQ(makeBookmark(path), std::nullopt) << path;
        EXPECT_EQ(resolveBookmark(path), std::nullopt) << path;
    }
}

}  // namespace
}  // namespace velmora
