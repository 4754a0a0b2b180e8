/*
 * Checks the counters a scan reports through: adding up listed and denied folders, shortening the
 * current path, cancelling, and telling hard links apart.
 */
#include "engine/tree/scan_progress.hpp"

#include <gtest/gtest.h>

#include <string>

namespace velmora {
namespace {

TEST(ScanProgress, StartsZeroedAndAddsOneFolderAtATime) {
    ScanProgress progress;
    EXPECT_EQ(progress.state(), ScanProgress::State{});
    progress.addListedFolder(3, 12'000, "/a");
    // A folder without files still counts as one folder and becomes the current path.
    progress.addListedFolder(0, 0, "/a/b");
    progress.addDeniedFolder();
    const auto state = progress.state();
    EXPECT_EQ(state.files, 3);
    EXPECT_EQ(state.folders, 2);
    EXPECT_EQ(state.bytes, 12'000);
    EXPECT_EQ(state.denied, 1);
    EXPECT_EQ(state.current, "/a/b");
    EXPECT_FALSE(state.cancelled);
    progress.cancel();
    // Cancelling twice is the same as cancelling once.
    progress.cancel();
    EXPECT_TRUE(progress.isCancelled());
    EXPECT_TRUE(progress.state().cancelled);
}

TEST(ScanProgress, VeryLongPathsShowTheirLastComponents) {
    ScanProgress progress;
    std::string path;
    while (path.size() < 3 * ScanProgress::maxCurrentBytes) {
        path += "/folder" + std::to_string(path.size());
    }
    progress.addListedFolder(0, 0, path);
    const std::string current = progress.state().current;
    EXPECT_LE(current.size(), ScanProgress::maxCurrentBytes);
    ASSERT_TRUE(current.starts_with("\u2026/folder"));
    // What follows the ellipsis must be an unchanged tail of the path, starting at a whole
    // component.
    EXPECT_TRUE(path.ends_with(current.substr(std::string("\u2026").size())));
}

TEST(ScanProgress, EachHardLinkedFileIsNewOnlyOnce) {
    ScanProgress progress;
    EXPECT_TRUE(progress.insertHardLink({1, 100}));
    EXPECT_FALSE(progress.insertHardLink({1, 100}));
    EXPECT_TRUE(progress.insertHardLink({2, 100}));
    // Both numbers of the pair identify a file: sharing just one of them makes it new.
    EXPECT_TRUE(progress.insertHardLink({1, 101}));
}

}  // namespace
}  // namespace velmora
