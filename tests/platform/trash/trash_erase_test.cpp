/*
 * Checks deletion for good, both through the trash's erase, which takes a path and an identity,
 * and through removeForGood on a plain tree. The erase tests first put an item in the trash, then
 * often change what lies on the disk, and only then erase with the identity put returned. They
 * look at the result and also at what survived, since a wrong deletion matters more than a wrong
 * return value. Two tests need root and are skipped without it.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/allocated_size.hpp"
#include "platform/atomic_file.hpp"
#include "platform/file_descriptor.hpp"
#include "platform/trash/trash.hpp"
#include "platform/trash/tree_removal.hpp"
#include "support/private_mount.hpp"
#include "support/trash_fixture.hpp"
#include "support/unprivileged_child.hpp"

namespace velmora {
namespace {

using testing::existsHere;
using testing::writeFile;

class TrashErase : public testing::TrashFixture {
  protected:
    // Builds a folder with a nested file and two links leading out of it, one to a file and one to
    // base_, then puts it in the trash. The mkdir results are ignored, so a test may create the
    // folder beforehand with more in it.
    TrashedFile trashFolder(const std::string& name) {
        const std::string original = work(name);
        ::mkdir(original.c_str(), 0700);
        ::mkdir((original + "/sub").c_str(), 0700);
        writeFile(original + "/sub/file", "contents");
        writeFile(base_ + "/outside", "must survive");
        ::symlink((base_ + "/outside").c_str(), (original + "/sub/to-outside").c_str());
        ::symlink(base_.c_str(), (original + "/to-base").c_str());
        TrashResult result = trash_.put(original);
        // A fatal ASSERT cannot be used in a function that returns a value. When put fails, this
        // marks the test as failed and an empty TrashedFile is returned.
        EXPECT_TRUE(result.trashed && result.trashed->identity);
        return result.trashed.value_or(TrashedFile{});
    }
};

TEST_F(TrashErase, DeletesTheItemAndItsInfoButNothingALinkPointsAt) {
    const TrashedFile trashed = trashFolder("App");
    ASSERT_EQ(trash_.erase(trashed.path, *trashed.identity), EraseResult::erased);
    EXPECT_FALSE(existsHere(trashed.path));
    EXPECT_FALSE(existsHere(trashed.infoPath));
    EXPECT_EQ(readSmallFile(base_ + "/outside", 100), "must survive");
    // Following "to-base" would have emptied base_, which holds the work folder.
    EXPECT_TRUE(existsHere(work("")));
}

TEST_F(TrashErase, NeitherDeletesNorCountsWhatABindMountInsideTheItemShows) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to make a mount namespace";
    }
    // A folder of the same disk, bind-mounted inside the trashed item: the device number does
    // not change at the mount point, only the mount does.
    ASSERT_EQ(::mkdir((base_ + "/sentinel").c_str(), 0700), 0);
    ASSERT_EQ(::mkdir((base_ + "/sentinel/tree").c_str(), 0700), 0);
    // Large enough that counting it would visibly change the item's size.
    writeFile(base_ + "/sentinel/tree/keep", std::string(64 * 1024, 'k'));
    ASSERT_EQ(::mkdir(work("App").c_str(), 0700), 0);
    // The mount point is made before the item is trashed so that it moves along with it;
    // trashFolder then adds its own contents beside it.
    ASSERT_EQ(::mkdir(work("App/mounted").c_str(), 0700), 0);
    const TrashedFile trashed = trashFolder("App");
    // Drops the files folder and the slash after it, leaving the bare name that allocatedSizeAt
    // looks up in the open folder.
    const std::string name = trashed.path.substr(homeFiles().size() + 1);
    const auto sizeInTrash = [&] {
        // Opened inside the mount namespace that asks: a folder opened before sees its mounts.
        const FileDescriptor files(::open(homeFiles().c_str(), O_RDONLY | O_DIRECTORY));
        return allocatedSizeAt(files.get(), name);
    };
    const std::int64_t unmountedSize = sizeInTrash();

    const int outcome =
        testing::runWithBindMount(base_ + "/sentinel", trashed.path + "/mounted", [&] {
            // Without the mount the later checks would fail for the wrong reason, so this case has
            // a code of its own.
            if (!existsHere(trashed.path + "/mounted/tree/keep")) {
                return 8;  // the mount did not take
            }
            // Each check sets its own bit, so one number tells which of them failed: 5 means the
            // mounted file was both counted and deleted.
            int failures = 0;
            failures |= sizeInTrash() == unmountedSize ? 0 : 1;
            // A mount point cannot be removed while it is in use, so the item's folder cannot go
            // either and erase has to report failure.
            failures |=
                trash_.erase(trashed.path, *trashed.identity) == EraseResult::failed ? 0 : 2;
            failures |= existsHere(trashed.path + "/mounted/tree/keep") ? 0 : 4;
            return failures;
        });
    if (outcome == testing::mountUnavailable) {
        GTEST_SKIP() << "this machine cannot make a private mount namespace";
    }
    EXPECT_EQ(outcome, 0) << "1: counted, 2: not a failure, 4: deleted through the mount";
    EXPECT_TRUE(existsHere(base_ + "/sentinel/tree/keep"));
    // Everything beside the mount point went; the mount point and the item's folder stay.
    EXPECT_FALSE(existsHere(trashed.path + "/sub"));
    EXPECT_TRUE(existsHere(trashed.path + "/mounted"));
}

TEST_F(TrashErase, SkipsAnItemThatWasPutBack) {
    const TrashedFile trashed = trashFolder("App");
    ASSERT_EQ(::rename(trashed.path.c_str(), work("App").c_str()), 0);
    EXPECT_EQ(trash_.erase(trashed.path, *trashed.identity), EraseResult::skipped);
    // Here the identity matches, but the item no longer lies in a trash, so the path alone must
    // rule it out.
    EXPECT_EQ(trash_.erase(work("App"), *trashed.identity), EraseResult::skipped);
    EXPECT_TRUE(existsHere(work("App/sub/file")));
}

TEST_F(TrashErase, SkipsASameNamedDecoyAfterTheTrashWasEmptied) {
    writeFile(work("notes"), "trashed");
    const TrashResult result = trash_.put(work("notes"));
    ASSERT_TRUE(result.trashed && result.trashed->identity);
    // Removing the file frees its inode number, which the file system may give to the decoy
    // written next. Telling the two apart therefore cannot rest on device and inode number alone.
    std::filesystem::remove(result.trashed->path);
    std::filesystem::remove(result.trashed->infoPath);
    writeFile(result.trashed->path, "someone else's");
    writeFile(result.trashed->infoPath, "[Trash Info]\n");
    EXPECT_EQ(trash_.erase(result.trashed->path, *result.trashed->identity), EraseResult::skipped);
    EXPECT_EQ(readSmallFile(result.trashed->path, 100), "someone else's");
    EXPECT_TRUE(existsHere(result.trashed->infoPath));
}

TEST_F(TrashErase, SkipsALinkPutInPlaceOfTheFolder) {
    const TrashedFile trashed = trashFolder("App");
    ASSERT_EQ(::mkdir((base_ + "/precious").c_str(), 0700), 0);
    writeFile(base_ + "/precious/data", "keep");
    std::filesystem::remove_all(trashed.path);
    // The link has the item's old path but is a different file. Resolving it would lead the
    // deletion into "precious".
    ASSERT_EQ(::symlink((base_ + "/precious").c_str(), trashed.path.c_str()), 0);
    EXPECT_EQ(trash_.erase(trashed.path, *trashed.identity), EraseResult::skipped);
    EXPECT_EQ(readSmallFile(base_ + "/precious/data", 100), "keep");
}

TEST_F(TrashErase, SkipsAnItemOutsideATrashEvenWithItsIdentity) {
    writeFile(work("loose"), "x");
    // The identity is the file's real one, so only its place outside a trash can cause the
    // refusal.
    const auto identity = ExactFileIdentity::ofPath(work("loose"));
    ASSERT_TRUE(identity);
    EXPECT_EQ(trash_.erase(work("loose"), *identity), EraseResult::skipped);
    EXPECT_TRUE(existsHere(work("loose")));
}

TEST(TreeRemoval, RemovesATreeDeeperThanTheOpenFolderLimit) {
    testing::TemporaryFolder root;
    writeFile(root / "outside", "must survive");
    FileDescriptor folder(::open(root.path().c_str(), O_RDONLY | O_DIRECTORY));
    ASSERT_EQ(::mkdirat(folder.get(), "deep", 0700), 0);
    FileDescriptor level(::openat(folder.get(), "deep", O_RDONLY | O_DIRECTORY));
    // A removal that held one descriptor for every level would need 600 at once.
    for (int depth = 0; depth < 600; ++depth) {
        ASSERT_EQ(::mkdirat(level.get(), "d", 0700), 0);
        // Twelve of the levels, 0, 50 and so on up to 550, also hold a link and a file, so the
        // removal meets more than a chain of single folders.
        if (depth % 50 == 0) {
            ::symlinkat((root / "outside").c_str(), level.get(), "link");
            const int file = ::openat(level.get(), "file", O_WRONLY | O_CREAT, 0600);
            ::close(file);
        }
        // The new folder is opened relative to the old descriptor, so openat has to finish before
        // level is replaced.
        level = FileDescriptor(::openat(level.get(), "d", O_RDONLY | O_DIRECTORY));
        ASSERT_TRUE(level);
    }
    level.reset();
    const auto identity = ExactFileIdentity::at(folder.get(), "deep");
    ASSERT_TRUE(identity);
    EXPECT_EQ(removeForGood(folder.get(), "deep", *identity), RemovalResult::removed);
    EXPECT_FALSE(existsHere(root / "deep"));
    EXPECT_TRUE(existsHere(root / "outside"));
}

TEST(TreeRemoval, ReportsFailureAndKeepsWhatItCouldNotDelete) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to drop to another account";
    }
    testing::TemporaryFolder root;
    ::chmod(root.path().c_str(), 0755);
    const std::string tree = root / "tree";
    ::mkdir(tree.c_str(), 0755);
    ::mkdir((tree + "/free").c_str(), 0755);
    writeFile(tree + "/free/file", "x");
    ::mkdir((tree + "/locked").c_str(), 0755);
    writeFile(tree + "/locked/file", "x");
    for (const std::string& path : {tree, tree + "/free", tree + "/free/file"}) {
        ::chown(path.c_str(), testing::nobodyID, testing::nobodyID);
    }
    // "locked" stays root's: the unprivileged account cannot empty it.
    const auto identity = ExactFileIdentity::ofPath(tree);
    ASSERT_TRUE(identity);
    // Opened while still root; the removal below works through this descriptor as the other
    // account.
    const FileDescriptor folder(::open(root.path().c_str(), O_RDONLY | O_DIRECTORY));
    EXPECT_EQ(
        testing::runUnprivileged([&] {
            return removeForGood(folder.get(), "tree", *identity) == RemovalResult::failed ? 0 : 1;
        }),
        0);
    // One folder that cannot be emptied must not stop the removal of its siblings.
    EXPECT_FALSE(existsHere(tree + "/free"));
    EXPECT_TRUE(existsHere(tree + "/locked/file"));
}

}  // namespace
}  // namespace velmora
