/*
 * Checks that a FileHold tells removal from a mere change of path. The hold is taken while the
 * item exists; the disk is then changed beneath it and isDeleted asked again.
 */
#include "platform/file_hold.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/files.hpp"
#include "support/temporary_folder.hpp"

namespace velmora {
namespace {

namespace fs = std::filesystem;

TEST(FileHold, TellsADeletedItemFromAMovedOne) {
    const testing::TemporaryFolder folder;
    const std::string root = folder.path();
    for (const char* name : {"Tool.AppImage", "Tool.app"}) {
        const std::string item = root + "/" + name;
        // Covers both shapes of item: the .app is a folder tree, the .AppImage a single file.
        if (fs::path(item).extension() == ".app") {
            testing::writeFile(item + "/Contents/MacOS/tool", "x");
        } else {
            testing::writeFile(item, "x");
        }
        const FileHold hold(item);
        ASSERT_TRUE(hold.isHolding()) << name;
        EXPECT_FALSE(hold.isDeleted()) << name;
        fs::create_directories(root + "/elsewhere");
        fs::rename(item, root + "/elsewhere/" + name);
        EXPECT_FALSE(hold.isDeleted()) << name << " was only moved";
        // Also clears the folder made in this pass, so the next name starts without it.
        fs::remove_all(root + "/elsewhere");
        EXPECT_TRUE(hold.isDeleted()) << name;
    }
}

TEST(FileHold, HoldsALinkItselfAndNothingMissing) {
    const testing::TemporaryFolder folder;
    const std::string target = folder.path() + "/target";
    testing::writeFile(target, "x");
    fs::create_symlink(target, folder.path() + "/link");
    const FileHold link(folder.path() + "/link");
    fs::remove(target);
    EXPECT_FALSE(link.isDeleted()) << "the link itself is still there";
    fs::remove(folder.path() + "/link");
    EXPECT_TRUE(link.isDeleted());

    // With nothing held, isDeleted is false as well, so that answer alone does not show that an
    // item exists; isHolding has to be asked first.
    const FileHold missing(folder.path() + "/missing");
    EXPECT_FALSE(missing.isHolding());
    EXPECT_FALSE(missing.isDeleted());
}

}  // namespace
}  // namespace velmora
