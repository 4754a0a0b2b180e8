/*
 * Checks moving items into the trash with put and putBeneath, and which paths holds accepts as
 * trashed items. The fixture supplies a trash_ whose home trash lies below dataHome_, and tests
 * make their items in the work folder on the same temporary base. A successful move is judged by
 * three things together: the item's new place, the record beside it and the empty place it left. A
 * refusal is read from error, an errno value, or from failure, which names the kind of refusal.
 * Tests that need root or a second device are skipped where there is none.
 */
#include "platform/trash/trash.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/atomic_file.hpp"
#include "platform/standardized_path.hpp"
#include "platform/trash/trash_info.hpp"
#include "support/trash_fixture.hpp"
#include "support/unprivileged_child.hpp"

namespace velmora {
namespace {

using testing::existsHere;
using testing::TemporaryFolder;
using testing::writeFile;

class TrashPut : public testing::TrashFixture {};

// Gives the space a file takes on disk, not its length: st_blocks counts units of 512 bytes
// whatever the file system's block size. With 4096-byte blocks, a file of 5000 bytes typically
// takes two, so st_blocks is 16 and the result 8192. lstat measures a link itself, not its target.
std::int64_t blocksOf(const std::string& path) {
    struct stat info {};
    ::lstat(path.c_str(), &info);
    return static_cast<std::int64_t>(info.st_blocks) * 512;
}

TEST_F(TrashPut, MovesFilesFoldersOddNamesAndLinksIntoTheHomeTrash) {
    enum class Kind { file, folder, link };
    struct Case {
        std::string name;
        Kind kind;
    };
    const std::vector<Case> cases = {
        {"plain.txt", Kind::file},
        {"Folder", Kind::folder},
        {"a name\nwith %25 and spaces", Kind::file},
        {"shortcut", Kind::link},
    };
    // Big enough that measuring a link by its target would show in sizeBytes.
    writeFile(base_ + "/target", std::string(9000, 't'));
    for (const Case& c : cases) {
        const std::string original = work(c.name);
        std::int64_t expectedSize = 0;
        switch (c.kind) {
            case Kind::file:
                writeFile(original, std::string(5000, 'x'));
                expectedSize = blocksOf(original);
                break;
            case Kind::folder:
                ASSERT_EQ(::mkdir(original.c_str(), 0700), 0);
                writeFile(original + "/inside", std::string(7000, 'y'));
                // Only the file inside is expected to count; the folder's own blocks are left out.
                expectedSize = blocksOf(original + "/inside");
                break;
            // expectedSize stays 0 for a link.
            case Kind::link:
                ASSERT_EQ(::symlink((base_ + "/target").c_str(), original.c_str()), 0);
                break;
        }
        const TrashResult result = trash_.put(original);
        ASSERT_TRUE(result.trashed) << c.name << " errno " << result.error;
        const TrashedFile& trashed = *result.trashed;

        EXPECT_FALSE(existsHere(original)) << c.name;
        EXPECT_EQ(trashed.path, homeFiles() + "/" + c.name);
        EXPECT_EQ(trashed.infoPath, homeInfo() + "/" + c.name + ".trashinfo");
        EXPECT_EQ(trashed.identity, ExactFileIdentity::ofPath(trashed.path)) << c.name;
        EXPECT_EQ(trashed.sizeBytes, expectedSize) << c.name;
        EXPECT_TRUE(trash_.holds(trashed.path)) << c.name;
        const auto info = readSmallFile(trashed.infoPath, 4096);
        ASSERT_TRUE(info) << c.name;
        // The newlines on both sides make this match a whole line, so a longer or shorter path
        // would not pass.
        EXPECT_NE(info->find("\nPath=" + percentEncodedPath(original) + "\n"), std::string::npos)
            << *info;
        if (c.kind == Kind::link) {
            struct stat moved {};
            ASSERT_EQ(::lstat(trashed.path.c_str(), &moved), 0);
            EXPECT_TRUE(S_ISLNK(moved.st_mode));
            EXPECT_TRUE(existsHere(base_ + "/target"));  // the target stays where it was
        }
    }
    // The record's file name keeps the raw newline and percent sign; only the path inside is
    // encoded. The name's literal "%25" has its "%" encoded again and so reads "%2525".
    EXPECT_NE(readSmallFile(homeInfo() + "/a name\nwith %25 and spaces.trashinfo", 4096)
                  ->find("a%20name%0Awith%20%2525%20and%20spaces"),
              std::string::npos);
}

TEST_F(TrashPut, GivesASecondItemOfTheSameNameItsOwnName) {
    writeFile(work("same"), "first");
    const TrashResult first = trash_.put(work("same"));
    writeFile(work("same"), "second");
    const TrashResult second = trash_.put(work("same"));
    ASSERT_TRUE(first.trashed && second.trashed);
    EXPECT_EQ(first.trashed->path, homeFiles() + "/same");
    // Numbering starts at 2, and the record takes the same number as the item, so the two can be
    // matched by name.
    EXPECT_EQ(second.trashed->path, homeFiles() + "/same.2");
    EXPECT_EQ(second.trashed->infoPath, homeInfo() + "/same.2.trashinfo");
    EXPECT_EQ(readSmallFile(first.trashed->path, 100), "first");
    EXPECT_EQ(readSmallFile(second.trashed->path, 100), "second");
    EXPECT_TRUE(existsHere(first.trashed->infoPath));
}

TEST_F(TrashPut, ShortensALongNameBetweenCharacters) {
    struct Case {
        const char* what;
        std::string name;
        std::string kept;  // what the name is cut to: 237 bytes leave room for ".N.trashinfo"
    };
    // With the usual limit of 255 bytes for a name, 237 leave 18: ten for ".trashinfo" and eight
    // for the dot and number. In the first row byte 237 would be the first half of a character, so
    // the cut moves back to 236. In the second, 237 would keep three bytes of four, so it moves
    // back to 234. The last two rows have no valid character to step back over, and must be cut at
    // exactly 237 instead of shrinking to almost nothing.
    const Case cases[] = {
        {"a two-byte character across the cut", std::string(236, 'n') + "\xC3\xA9" + "tail",
         std::string(236, 'n')},
        {"a four-byte character across the cut", std::string(234, 'f') + "\xF0\x9F\x98\x80" + "x",
         std::string(234, 'f')},
        {"bytes that are not UTF-8", std::string(240, '\x80'), std::string(237, '\x80')},
        {"a stray lead byte before them", "\xC3" + std::string(239, '\xBF'),
         "\xC3" + std::string(236, '\xBF')},
    };
    for (const Case& c : cases) {
        // The longest of these names has 242 bytes, so the file can be created under its full
        // name.
        writeFile(work(c.name), "x");
        const TrashResult result = trash_.put(work(c.name));
        ASSERT_TRUE(result.trashed) << c.what << ": " << result.error;
        EXPECT_EQ(result.trashed->path, homeFiles() + "/" + c.kept) << c.what;
        EXPECT_EQ(result.trashed->infoPath, homeInfo() + "/" + c.kept + ".trashinfo") << c.what;
        EXPECT_TRUE(existsHere(result.trashed->infoPath)) << c.what;
        EXPECT_FALSE(existsHere(work(c.name))) << c.what;
    }
}

TEST_F(TrashPut, KeepsTheTrashItselfAndItsRecordsOutOfIt) {
    writeFile(work("first"), "x");
    // The first move creates the trash folders; without it the paths below would not exist to be
    // refused.
    ASSERT_TRUE(trash_.put(work("first")).trashed);
    for (const std::string& own : {homeInfo(), homeFiles(), dataHome_ + "/Trash"}) {
        const TrashResult result = trash_.put(own);
        EXPECT_FALSE(result.trashed) << own;
        EXPECT_EQ(result.error, EINVAL) << own;
    }
    EXPECT_TRUE(existsHere(homeInfo() + "/first.trashinfo"));
    EXPECT_TRUE(existsHere(homeFiles() + "/first"));
}

TEST_F(TrashPut, UsesTheVolumeTrashOnAnotherDevice) {
    TemporaryFolder shm("/dev/shm");
    struct stat here {};
    struct stat there {};
    ASSERT_EQ(::stat(base_.c_str(), &here), 0);
    ASSERT_EQ(::stat(shm.path().c_str(), &there), 0);
    // On the same device put would use the home trash, and the test would say nothing about
    // volumes.
    if (here.st_dev == there.st_dev) {
        GTEST_SKIP() << "/dev/shm is not a separate file system here";
    }
    // The volume's trash is shared with other runs and programs, so the name is built from the
    // temporary folder's own. A name already taken there would get a number and break the exact
    // path expected below.
    const std::string name = std::string(lastPathComponent(shm.path())) + " item";
    const std::string original = shm / name;
    writeFile(original, "on another device");
    const TrashResult result = trash_.put(original);
    ASSERT_TRUE(result.trashed) << result.error;
    const TrashedFile& trashed = *result.trashed;
    const std::string uid = std::to_string(::getuid());
    // Whether a shared /dev/shm/.Trash is in use depends on the machine, so the test looks where
    // the item landed and accepts either layout.
    const bool sharedTrash = existsHere("/dev/shm/.Trash/" + uid + "/files/" + name);
    const std::string trashFolder =
        sharedTrash ? "/dev/shm/.Trash/" + uid : "/dev/shm/.Trash-" + uid;
    EXPECT_EQ(trashed.path, trashFolder + "/files/" + name);
    EXPECT_TRUE(trash_.holds(trashed.path));
    EXPECT_FALSE(existsHere(original));
    // The origin is recorded relative to the top of the volume.
    const auto info = readSmallFile(trashed.infoPath, 4096);
    ASSERT_TRUE(info);
    // "/dev/shm/" has 9 characters, so substr(9) leaves the path below the volume without a
    // leading slash: "/dev/shm/abc" gives "abc", and the record is expected to say
    // "Path=abc/abc%20item".
    EXPECT_NE(info->find("\nPath=" + percentEncodedPath(shm.path().substr(9) + "/" + name) + "\n"),
              std::string::npos)
        << *info;
    // The home trash must not even be created for an item that goes elsewhere.
    EXPECT_FALSE(existsHere(homeFiles()));
    // This also clears the item out of the real volume trash, which the temporary folder's cleanup
    // does not cover.
    EXPECT_EQ(trash_.erase(trashed.path, *trashed.identity), EraseResult::erased);
    EXPECT_FALSE(existsHere(trashed.infoPath));
}

TEST_F(TrashPut, RefusesMissingRelativeAndRootPaths) {
    EXPECT_EQ(trash_.put(work("missing")).error, ENOENT);
    EXPECT_EQ(trash_.put("relative/item").error, EINVAL);
    EXPECT_EQ(trash_.put("/").error, EINVAL);
    EXPECT_FALSE(trash_.put(work("missing")).trashed);
}

TEST_F(TrashPut, MovesBelowAnAnchorOnlyWhatIsStillTheExpectedItem) {
    ASSERT_EQ(::mkdir(work("folder").c_str(), 0700), 0);
    ASSERT_EQ(::mkdir(work("real").c_str(), 0700), 0);
    writeFile(work("folder/file"), "x");
    writeFile(work("real/behind"), "x");
    ASSERT_EQ(::symlink(work("real").c_str(), work("linked").c_str()), 0);
    struct stat file {};
    ASSERT_EQ(::lstat(work("folder/file").c_str(), &file), 0);
    const FileIdentity identity{file.st_dev, file.st_ino};
    // Same device but the next inode number, which stands for another file found under the
    // expected name.
    const FileIdentity other{file.st_dev, file.st_ino + 1};
    const ItemAnchor anchor = ItemAnchor::open(base_ + "/work", std::nullopt);
    ASSERT_TRUE(anchor.isOpen());
    struct Case {
        const char* relative;
        ItemExpectation expected;
        TrashFailure failure;
    };
    // The order matters: the last row is the one that succeeds and moves "folder/file" away, so
    // the rows that expect it to be refused must run first. In an expectation the first value says
    // whether a folder is expected, and the second, when set, which file it must be.
    const std::vector<Case> cases = {
        {"folder", {false, std::nullopt}, TrashFailure::changed},  // a folder, not a file
        {"folder/file", {true, std::nullopt}, TrashFailure::changed},
        {"folder/file", {false, other}, TrashFailure::changed},
        {"linked/behind", {}, TrashFailure::changed},  // no link on the way
        {"folder/missing", {}, TrashFailure::missing},
        {"missing/file", {}, TrashFailure::missing},
        {"folder/../folder/file", {}, TrashFailure::failed},
        {"folder/file", {false, identity}, TrashFailure::none},
    };
    for (const Case& c : cases) {
        const TrashResult result = trash_.putBeneath(anchor, c.relative, c.expected);
        EXPECT_EQ(result.failure, c.failure) << c.relative;
        EXPECT_EQ(result.trashed.has_value(), c.failure == TrashFailure::none) << c.relative;
    }
    EXPECT_TRUE(existsHere(work("real/behind")));
    EXPECT_TRUE(existsHere(homeFiles() + "/file"));
    // Recorded where it came from, by the anchor's path.
    EXPECT_EQ(anchor.pathOf("folder/file"), work("folder/file"));
    // An anchor that is not the folder expected moves nothing.
    struct stat real {};
    ASSERT_EQ(::stat(work("real").c_str(), &real), 0);
    // The path is that of "work" but the identity is that of "real", as if the folder had been
    // swapped before it was opened.
    const ItemAnchor wrong =
        ItemAnchor::open(base_ + "/work", FileIdentity{real.st_dev, real.st_ino});
    EXPECT_FALSE(wrong.isOpen());
    // An anchor that did not open still gives a plain refusal, reported as a change.
    EXPECT_EQ(trash_.putBeneath(wrong, "real/behind").failure, TrashFailure::changed);
    EXPECT_TRUE(existsHere(work("real/behind")));
}

TEST_F(TrashPut, ReadsTheIdentityOnTheFileThatMoved) {
    writeFile(work("item"), "x");
    const TrashResult result = trash_.put(work("item"));
    ASSERT_TRUE(result.trashed);
    struct stat inTrash {};
    ASSERT_EQ(::lstat(result.trashed->path.c_str(), &inTrash), 0);
    // A rename can alter a file's change time, so the expected identity is built from an lstat
    // made after the move.
    EXPECT_EQ(result.trashed->identity, ExactFileIdentity::of(inTrash));
}

TEST_F(TrashPut, RefusesATrashFolderOfAnotherAccount) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to make a folder for another account";
    }
    ASSERT_EQ(::mkdir(dataHome_.c_str(), 0700), 0);
    ASSERT_EQ(::mkdir((dataHome_ + "/Trash").c_str(), 0700), 0);
    ASSERT_EQ(::chown((dataHome_ + "/Trash").c_str(), testing::nobodyID, testing::nobodyID), 0);
    writeFile(work("item"), "x");
    // Root could write to this folder regardless of its permissions, so the refusal has to come
    // from a check of the owner.
    EXPECT_EQ(trash_.put(work("item")).error, EPERM);
    EXPECT_TRUE(existsHere(work("item")));
}

// The folder an item lies in, not the Trash, is what refuses when it takes no change from this
// account. Run as an account without root, which a folder's permissions really stop.
TEST(TrashReadOnlyFolder, ARefusalOfTheItemsFolderIsToldApartFromTheTrashs) {
    const int code = testing::runUnprivileged([] {
        // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char made[] = "/tmp/velmora-trash-XXXXXX";
        if (::mkdtemp(made) == nullptr) {
            return 1;
        }
        const std::string base = made;
        const std::string locked = base + "/locked";
        writeFile(locked + "/item", "x");
        ::chmod(locked.c_str(), 0500);
        // The home and data folders lie in the same new folder, which this account owns, so
        // "locked" is the only place that refuses a change. Its mode 0500 lets the account list
        // and enter it but not take an entry out.
        const Trash trash(TrashOwner::forAccount(UserAccount{base + "/home", "tester", ::getuid()},
                                                 ::getgid(), (base + "/data").c_str()));
        const TrashResult result = trash.put(locked + "/item");
        // Looked up before the cleanup, which deletes the item in any case; "locked" also needs
        // its write permission back before it can be emptied.
        const bool stayed = existsHere(locked + "/item");
        ::chmod(locked.c_str(), 0700);
        std::error_code ignored;
        std::filesystem::remove_all(base, ignored);
        // 1 means the temporary folder could not be made, 2 that the refusal was of another kind
        // or the item had moved.
        return result.failure == TrashFailure::folderReadOnly && stayed ? 0 : 2;
    });
    EXPECT_EQ(code, 0);
}

TEST_F(TrashPut, RecognisesOnlyItemsDirectlyInATrashFilesFolder) {
    writeFile(work("kept"), "x");
    const TrashResult result = trash_.put(work("kept"));
    ASSERT_TRUE(result.trashed);
    const std::string uid = std::to_string(::getuid());
    // This copy has the right names and owner but sits in an ordinary folder, so a check by names
    // alone would accept it.
    ASSERT_EQ(::mkdir((base_ + "/fake").c_str(), 0700), 0);
    ASSERT_EQ(::mkdir((base_ + "/fake/.Trash-" + uid).c_str(), 0700), 0);
    ASSERT_EQ(::mkdir((base_ + "/fake/.Trash-" + uid + "/files").c_str(), 0700), 0);
    ASSERT_EQ(::symlink(dataHome_.c_str(), (base_ + "/datalink").c_str()), 0);
    struct Case {
        std::string path;
        bool held;
    };
    // The answer depends on the folder, not on the item: the second row is held although no such
    // file exists. The link and ".." rows lead to the very file of the first row and are still
    // refused, because the path has to be the plain one.
    const std::vector<Case> cases = {
        {result.trashed->path, true},
        {homeFiles() + "/not-there-but-inside", true},
        {work("kept"), false},
        {homeFiles(), false},
        {homeFiles() + "/kept/nested", false},
        {base_ + "/fake/.Trash-" + uid + "/files/x", false},  // not the top of a volume
        {base_ + "/datalink/Trash/files/kept", false},        // a link on the way
        {homeFiles() + "/../files/kept", false},              // not normalised
        {"relative/files/x", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(trash_.holds(c.path), c.held) << c.path;
    }
}

}  // namespace
}  // namespace velmora
