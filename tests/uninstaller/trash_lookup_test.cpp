/*
 * Moves or deletes files in a test folder and asks trashPlaceOf where a file of a given identity
 * went. Each test reads the identity while the file is still at its first path, because afterwards
 * that path names nothing. The lookup then gets the trash's owner, the identity and the old path,
 * and must answer only for that very file in that trash.
 */
#include "uninstaller/trash_lookup.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>

#include "support/trash_fixture.hpp"

namespace velmora {
namespace {

using testing::TrashFixture;
using testing::writeFile;

class TrashLookup : public TrashFixture {
  protected:
    // Uses lstat, so a link is identified as itself and not as its target. A failed call is
    // reported but does not stop the test.
    FileIdentity identityOf(const std::string& path) {
        struct stat info {};
        EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
        return FileIdentity{static_cast<std::uint64_t>(info.st_dev),
                            static_cast<std::uint64_t>(info.st_ino)};
    }
};

TEST_F(TrashLookup, FindsTheTrashedFileByIdentityOnly) {
    const std::string app = work("Foo.app");
    std::filesystem::create_directories(app + "/Contents");
    const FileIdentity identity = identityOf(app);
    const std::optional<TrashedFile> trashed = trash_.put(app).trashed;
    ASSERT_TRUE(trashed);
    const std::optional<TrashedFile> found = trashPlaceOf(trash_.owner(), identity, app);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->path, trashed->path);
    EXPECT_EQ(found->infoPath, trashed->infoPath);
    EXPECT_EQ(found->identity, trashed->identity);

    // Another file of the same name in the trash is not the application.
    const std::string other = work("other");
    writeFile(other, "x");
    // The trash does hold a record for this old path, so a match by path alone would wrongly
    // succeed here; the differing identity has to prevent it.
    EXPECT_FALSE(trashPlaceOf(trash_.owner(), identityOf(other), app));
}

TEST_F(TrashLookup, MovedIntoAFolderNamedLikeATrashIsNotTrashed) {
    const std::string app = work("Foo.app");
    std::filesystem::create_directories(app);
    const FileIdentity identity = identityOf(app);
    const std::string lookalike = work("x/.Trash/files");
    std::filesystem::create_directories(lookalike);
    // A rename keeps the inode, so the identity still matches and only the place can rule the file
    // out.
    ASSERT_EQ(std::rename(app.c_str(), (lookalike + "/Foo.app").c_str()), 0);
    EXPECT_FALSE(trashPlaceOf(trash_.owner(), identity, app));
}

TEST_F(TrashLookup, DeletedOrMovedElsewhereIsNotTrashed) {
    const std::string app = work("Foo.app");
    std::filesystem::create_directories(app);
    const FileIdentity identity = identityOf(app);
    ASSERT_EQ(std::rename(app.c_str(), work("Bar.app").c_str()), 0);
    EXPECT_FALSE(trashPlaceOf(trash_.owner(), identity, app));
    // Before this the file still existed under another name; now it exists nowhere, and the answer
    // must be the same.
    std::filesystem::remove_all(work("Bar.app"));
    EXPECT_FALSE(trashPlaceOf(trash_.owner(), identity, app));
}

}  // namespace
}  // namespace velmora
