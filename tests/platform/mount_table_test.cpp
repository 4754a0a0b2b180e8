/*
 * Checks the parsing of Linux mountinfo text, the choice of local disks from it, and the space
 * figures read for a mount. One fixture table feeds the parsing, filtering and file-reading tests,
 * so a line added to it can change the counts of 12 and 4 they expect. The escape and hiding tests
 * bring short tables of their own. The last three tests also ask the running system: for its own
 * table, for the space of its root, and for a bind mount that is unmounted halfway through.
 */
#include "platform/mount_table.hpp"

#include <gtest/gtest.h>

#include <sys/mount.h>

#include <algorithm>
#include <filesystem>

#include "platform/atomic_file.hpp"
#include "support/private_mount.hpp"
#include "support/temporary_folder.hpp"

namespace velmora {
namespace {

// A desktop inside a container: an overlay root, pseudo file systems, a disk with a space in its
// label, a bind mount, a network share, FUSE mounts and an autofs trigger.
constexpr std::string_view fixture =
    "21 1 0:45 / / rw,relatime - overlay overlay rw,lowerdir=/l,upperdir=/u,workdir=/w\n"
    "22 21 0:20 / /proc rw,nosuid - proc proc rw\n"
    "23 21 0:21 / /sys rw - sysfs sysfs rw\n"
    "24 21 0:22 / /dev/shm rw shared:2 - tmpfs tmpfs rw\n"
    "25 21 8:1 / /home rw,relatime shared:3 - ext4 /dev/sda1 rw\n"
    "26 21 8:17 / /media/ann/My\\040Disk rw shared:4 master:1 - exfat /dev/sdb1 rw\n"
    "27 21 8:1 /ann/shared /srv/shared rw - ext4 /dev/sda1 rw\n"
    "28 21 0:50 / /mnt/nas rw - nfs4 nas:/export rw\n"
    "29 21 0:51 / /home/ann/remote rw - fuse.sshfs ann@host:/ rw\n"
    "30 21 8:33 / /media/ann/WIN rw - fuseblk /dev/sdc1 rw\n"
    "31 21 0:52 / /net rw - autofs systemd-1 rw\n"
    "32 21 259:2 / /boot/efi rw - vfat /dev/nvme0n1p1 rw\n"
    "this line is not a mount\n"
    "33 21 x:y / /broken rw - ext4 /dev/sdz rw\n";

TEST(MountTable, ParsesEveryWellFormedLineWithEscapesDecoded) {
    const auto entries = parseMountInfo(fixture);
    // The fixture has fourteen lines. The one in plain words and the one whose device is x:y
    // instead of two numbers give no entry, which leaves twelve.
    ASSERT_EQ(entries.size(), 12u);
    // The values are the two device numbers, the root inside the file system, the mount point, the
    // type, the source and, last, the mount ID, which is the first number of the line.
    EXPECT_EQ(entries[0], (MountEntry{0, 45, "/", "/", "overlay", "overlay", 21}));
    // Optional fields ("shared:4 master:1") come before the separator.
    EXPECT_EQ(entries[5], (MountEntry{8, 17, "/", "/media/ann/My Disk", "exfat", "/dev/sdb1", 26}));
    // Device 8:1 and source /dev/sda1 are the same as for /home; this root is what shows that a
    // folder of that disk is mounted here.
    EXPECT_EQ(entries[6].root, "/ann/shared");
}

TEST(MountTable, DecodesOnlyThreeDigitOctalEscapes) {
    // Fields must be split before escapes are decoded: a decoded \040 or \012 would otherwise cut
    // a field or the line in two.
    const auto entries =
        parseMountInfo("1 0 8:1 / /a\\011b\\134c\\012\\9x\\04 rw - ext4 /dev/with\\040space rw\n");
    ASSERT_EQ(entries.size(), 1u);
    // \011, \134 and \012 become a tab, a backslash and a newline. \9x is not octal and \04 has
    // only two digits, so both stay as written.
    EXPECT_EQ(entries[0].mountPoint, "/a\tb\\c\n\\9x\\04");
    EXPECT_EQ(entries[0].source, "/dev/with space");
}

// The source alone does not decide: the overlay names no disk and stays because it is the root,
// while the fuseblk mount names /dev/sdc1 and is still dropped.
TEST(MountTable, KeepsLocalDisksAndTheRootOnly) {
    const auto kept = localDiskMounts(parseMountInfo(fixture));
    std::vector<std::string> mountPoints;
    for (const auto& entry : kept) {
        mountPoints.push_back(entry.mountPoint);
    }
    // Overlay root kept; proc, sysfs, tmpfs, nfs4, sshfs, fuseblk and autofs left out; the bind
    // mount of a folder of /home's disk left out.
    EXPECT_EQ(mountPoints,
              (std::vector<std::string>{"/", "/home", "/media/ann/My Disk", "/boot/efi"}));
}

TEST(MountTable, LaterMountOnTheSameMountPointTakesThePlaceOfTheHiddenOne) {
    const auto kept =
        localDiskMounts(parseMountInfo("1 0 8:1 / / rw - ext4 /dev/sda1 rw\n"
                                       "2 1 8:2 / /data rw - ext4 /dev/sda2 rw\n"
                                       "3 1 8:3 / /other rw - xfs /dev/sda3 rw\n"
                                       "4 2 8:4 / /data rw - btrfs /dev/sdb1 rw\n"
                                       "5 1 8:1 / / rw - ext4 /dev/sda1 rw\n"));
    // Five lines leave three mounts. The second /data takes over the place of the first, so it
    // stays ahead of /other, and the repeated / gives one entry.
    ASSERT_EQ(kept.size(), 3u);
    EXPECT_EQ(kept[0].mountPoint, "/");
    EXPECT_EQ(kept[1].mountPoint, "/data");
    EXPECT_EQ(kept[1].source, "/dev/sdb1");
    EXPECT_EQ(kept[2].mountPoint, "/other");
}

TEST(MountTable, ReadsTheTableFromItsFile) {
    testing::TemporaryFolder folder;
    MountSystem system;
    system.mountInfoPath = folder / "mountinfo";
    EXPECT_TRUE(readLocalDiskMounts(system).empty());  // missing table: empty
    ASSERT_TRUE(writeFileAtomically(system.mountInfoPath, fixture));
    EXPECT_EQ(readLocalDiskMounts(system).size(), 4u);
    // The real table always holds the root.
    const auto real = readLocalDiskMounts(MountSystem{});
    // A default MountSystem reads the table of the running system, so only the root can be
    // expected here, not a number of disks.
    ASSERT_FALSE(real.empty());
    EXPECT_EQ(real.front().mountPoint, "/");
}

TEST(MountTable, SpaceOfTheRootIsConsistent) {
    const auto space = fileSystemSpace("/");
    ASSERT_TRUE(space.has_value());
    // Used and available space are each held against the total, not added up to it: a file system
    // may reserve blocks that count as neither.
    EXPECT_GT(space->totalBytes, 0);
    EXPECT_LE(space->usedBytes, space->totalBytes);
    EXPECT_LE(space->availableBytes, space->totalBytes);
    EXPECT_EQ(fileSystemSpace("/no/such/mount"), std::nullopt);
}

TEST(MountTable, MountedSpaceAnswersOnlyWhileThePathIsStillThatMount) {
    const auto root = readLocalDiskMounts(MountSystem{});
    ASSERT_FALSE(root.empty());
    const auto space = mountedSpace(root.front());
    ASSERT_TRUE(space.has_value());
    // The total is compared because used and available space may change between the two calls.
    EXPECT_EQ(space->totalBytes, fileSystemSpace(root.front().mountPoint)->totalBytes);
    MountEntry stale = root.front();
    // The path still exists and is still a mount; only the ID differs, so the answer has to come
    // from comparing IDs.
    stale.mountId += 100'000;  // another mount took the place
    EXPECT_EQ(mountedSpace(stale), std::nullopt);
    MountEntry gone = root.front();
    gone.mountPoint = "/no/such/mount";
    EXPECT_EQ(mountedSpace(gone), std::nullopt);

    // A disk unmounted after the table was read: its mount point is a folder of the disk above.
    testing::TemporaryFolder folder;
    const std::string source = folder / "source";
    const std::string target = folder / "target";
    std::filesystem::create_directories(source);
    std::filesystem::create_directories(target);
    // The callback reports by number: 1 if the fresh mount gave no space, 2 if it still gave some
    // after the unmount, 0 if both steps went right.
    const int result = testing::runWithBindMount(source, target, [&] {
        const auto text = readSmallFile("/proc/self/mountinfo", std::size_t{64} << 20);
        const auto entries = parseMountInfo(text.value_or(""));
        // Searched from the end, because the latest mount on a path is the one that is visible
        // there.
        const auto mount = std::find_if(entries.rbegin(), entries.rend(), [&](const MountEntry& e) {
            return e.mountPoint == target;
        });
        if (mount == entries.rend() || !mountedSpace(*mount)) {
            return 1;
        }
        // A refused unmount says nothing about mountedSpace, so it leads to a skip and not to a
        // failure.
        if (::umount(target.c_str()) != 0) {
            return testing::mountUnavailable;
        }
        // The target folder still exists and lies on a file system with space of its own. Without
        // the check of the mount, the figures of that other disk would come back.
        return mountedSpace(*mount) ? 2 : 0;
    });
    if (result == testing::mountUnavailable) {
        GTEST_SKIP() << "no private mount namespace here";
    }
    EXPECT_EQ(result, 0);
}

}  // namespace
}  // namespace velmora
