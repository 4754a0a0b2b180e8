/*
 * Checks how used bytes are assigned to a scanned root and which other partitions count as the
 * system's. The first tests pass hand-written lists of Mounted entries to usedBytes and
 * systemVolumes, so no disk is involved. Entries hold a path, a device, the used bytes, the disks
 * beneath the device and a flag for swap. The last two tests cover where such lists come from:
 * parseSwaps reads the swap table, and mounted joins it with the mount table, sysfs and the file
 * system sizes.
 */
#include "engine/system/volume_usage.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/atomic_file.hpp"
#include "support/temporary_folder.hpp"

namespace velmora {
namespace {

using VolumeUsage::Mounted;

// Mounts laid out as on a disk with one container holding the system, the data volume and a
// few helpers, plus an external disk.
const std::vector<Mounted> containerMounts = {
    {"/", "/dev/disk3s1s1", 10'000},
    {"/System/Volumes/VM", "/dev/disk3s6", 2'000},
    {"/System/Volumes/Preboot", "/dev/disk3s2", 6'000},
    {"/System/Volumes/Update", "/dev/disk3s4", 0},
    {"/System/Volumes/Data", "/dev/disk3s5", 300'000},
    {"/System/Volumes/xarts", "/dev/disk31s1", 700},
    {"/Volumes/External", "/dev/disk5s1", 80'000},
};

// "/" and the data mount count as one tree: 10,000 + 300,000 = 310,000. The helper mounts beside
// them, such as VM and Preboot, are not added.
TEST(VolumeUsage, UsedBytesOfTheRootAddTheSystemAndDataMounts) {
    EXPECT_EQ(VolumeUsage::usedBytes("/", containerMounts), 310'000);
    // The root is normalised before it is compared, so "/." means "/".
    EXPECT_EQ(VolumeUsage::usedBytes("/.", containerMounts), 310'000);
    const std::vector<Mounted> onlyData = {{"/System/Volumes/Data", "/dev/disk3s5", 7}};
    EXPECT_EQ(VolumeUsage::usedBytes("/", onlyData), 7);
    const std::vector<Mounted> neither = {{"/Volumes/External", "/dev/disk5s1", 7}};
    // Without either mount the answer is nothing rather than 0, which would claim an empty disk.
    EXPECT_EQ(VolumeUsage::usedBytes("/", neither), std::nullopt);
    // The sum stops at the largest integer instead of overflowing, which would be undefined
    // behaviour for signed numbers.
    const std::vector<Mounted> huge = {{"/", "a", INT64_MAX}, {"/System/Volumes/Data", "b", 1}};
    EXPECT_EQ(VolumeUsage::usedBytes("/", huge), INT64_MAX);
}

TEST(VolumeUsage, UsedBytesOfOtherRootsNeedAMountPoint) {
    struct Case {
        const char* root;
        std::optional<std::int64_t> used;
    };
    // A trailing slash makes no difference. A folder inside a mount gives nothing, because the
    // volume's used bytes also cover files outside that folder, and /Volumes is merely the parent
    // of a mount.
    const Case cases[] = {
        {"/Volumes/External", 80'000},
        {"/Volumes/External/", 80'000},
        {"/Volumes/External/Photos", std::nullopt},
        {"/Volumes", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(VolumeUsage::usedBytes(c.root, containerMounts), c.used) << c.root;
    }
}

// A laptop's disk: the system, /boot, the EFI partition, swap and a separate /home partition all
// on nvme0n1, user-data mounts on it too, and a second disk.
const std::vector<Mounted> laptopMounts = {
    {"/", "/dev/nvme0n1p2", 50'000, {"nvme0n1"}},
    {"/boot", "/dev/nvme0n1p3", 300, {"nvme0n1"}},
    {"/boot/efi", "/dev/nvme0n1p1", 20, {"nvme0n1"}},
    {"/home", "/dev/nvme0n1p4", 90'000, {"nvme0n1"}},
    {"/srv/www", "/dev/nvme0n1p5", 10, {"nvme0n1"}},
    {"/mnt/scratch", "/dev/nvme0n1p6", 10, {"nvme0n1"}},
    {"/run/media/ann/Old", "/dev/nvme0n1p7", 10, {"nvme0n1"}},
    {"/var/tmp", "/dev/nvme0n1p8", 0, {"nvme0n1"}},
    {"/media/ann/USB", "/dev/sda1", 70, {"sda"}},
    {"/dev/nvme0n1p9", "/dev/nvme0n1p9", 8'000, {"nvme0n1"}, true},
    {"/dev/zram0", "/dev/zram0", 4'000, {"zram0"}, true},
};

TEST(VolumeUsage, SystemVolumesAreTheStartupDisksOtherPartitionsAndSwap) {
    const auto volumes = VolumeUsage::systemVolumes("/", laptopMounts, "/home/ann");
    // Leaves /boot, /boot/efi and the swap partition. The mounts under /home, /srv, /mnt and
    // /run/media are people's files, /var/tmp has 0 bytes, and the USB stick and zram0 are on
    // other disks.
    const std::vector<Mounted> expected = {laptopMounts[1], laptopMounts[2], laptopMounts[9]};
    // No "/", nothing holding people's files, nothing empty, nothing on another disk.
    EXPECT_EQ(volumes, expected);
    EXPECT_EQ(VolumeUsage::systemVolumes("/.", laptopMounts, "/home/ann"), expected);
    // The list exists just for a scan of "/"; scanning another mount point gives none, even on the
    // same disk.
    EXPECT_TRUE(VolumeUsage::systemVolumes("/boot", laptopMounts, "/home/ann").empty());
    EXPECT_TRUE(VolumeUsage::systemVolumes("/home", laptopMounts, "/home/ann").empty());
    // Drops the first entry, "/". Its disks define the startup disk, so without it nothing can be
    // matched.
    const std::vector<Mounted> withoutRoot(laptopMounts.begin() + 1, laptopMounts.end());
    EXPECT_TRUE(VolumeUsage::systemVolumes("/", withoutRoot, "/home/ann").empty());
}

TEST(VolumeUsage, TheHomesVolumeIsNeverASystemVolume) {
    // A home outside /home, on a partition of its own.
    const std::vector<Mounted> mounts = {
        {"/", "/dev/sda2", 50, {"sda"}},
        {"/boot", "/dev/sda1", 5, {"sda"}},
        {"/data", "/dev/sda3", 9, {"sda"}},
    };
    // The home lies below /data and not directly at it, so the mount containing the path has to be
    // found.
    const auto volumes = VolumeUsage::systemVolumes("/", mounts, "/data/users/ann");
    ASSERT_EQ(volumes.size(), 1u);
    EXPECT_EQ(volumes[0].path, "/boot");
    // A home on "/" itself keeps every other partition.
    EXPECT_EQ(VolumeUsage::systemVolumes("/", mounts, "/root").size(), 2u);
}

TEST(VolumeUsage, EncryptedOrLvmVolumesMatchThroughTheirDisks) {
    // Device names such as vg-root say nothing about the disk, so matching uses the disk lists.
    // One shared disk is enough, as for /var; /opt shares none, and an empty list, as for
    // /mystery, matches nothing.
    const std::vector<Mounted> mounts = {
        {"/", "/dev/mapper/vg-root", 50, {"nvme0n1"}},
        {"/boot", "/dev/nvme0n1p2", 5, {"nvme0n1"}},
        {"/dev/dm-2", "/dev/dm-2", 8, {"nvme0n1"}, true},
        {"/opt", "/dev/mapper/vg2-opt", 9, {"sdb", "sdc"}},
        {"/var", "/dev/mapper/vg3-var", 7, {"nvme0n1", "sdd"}},  // spans the startup disk too
        {"/mystery", "/dev/unknown", 3, {}},
    };
    const auto volumes = VolumeUsage::systemVolumes("/", mounts, "/home/ann");
    const std::vector<Mounted> expected = {mounts[1], mounts[2], mounts[4]};
    EXPECT_EQ(volumes, expected);
    // A swap partition never counts as the used bytes of a root.
    EXPECT_EQ(VolumeUsage::usedBytes("/dev/dm-2", mounts), std::nullopt);
}

TEST(VolumeUsage, SwapsListOnlyPartitionsWithTheirSizes) {
    // Columns may be separated by spaces or tabs. The swap file is left out because its bytes
    // already belong to the file system it lies in, and the line with too few columns is skipped
    // without losing the others.
    const auto swaps = VolumeUsage::parseSwaps(
        "Filename\t\t\t\tType\t\tSize\t\tUsed\t\tPriority\n"
        "/dev/nvme0n1p3                          partition\t8388604\t\t0\t\t-2\n"
        "/swapfile                               file\t\t2097148\t\t0\t\t-3\n"
        "/dev/zram0                              partition\t4194300\t\t12\t\t100\n"
        "garbage\n");
    // The table gives sizes in units of 1024 bytes, hence the factor. The disks stay empty, since
    // the table does not name them; mounted() is what fills them in.
    const std::vector<Mounted> expected = {
        {"/dev/nvme0n1p3", "/dev/nvme0n1p3", 8388604LL * 1024, {}, true},
        {"/dev/zram0", "/dev/zram0", 4194300LL * 1024, {}, true},
    };
    EXPECT_EQ(swaps, expected);
    EXPECT_TRUE(VolumeUsage::parseSwaps("").empty());
    EXPECT_TRUE(VolumeUsage::parseSwaps("Filename Type Size Used Priority\n").empty());
}

TEST(VolumeUsage, MountedListsLocalDisksWithTheirUsedBytes) {
    testing::TemporaryFolder folder;
    MountSystem system;
    system.mountInfoPath = folder / "mountinfo";
    system.blockClassFolder = folder / "class";
    system.swapsPath = folder / "swaps";
    // sysfs: sda1 and sda2 are partitions of sda, dm-0 lies on sda3, sdb1 has no partition flag.
    for (const std::string partition : {"sda1", "sda2", "sda3"}) {
        const std::string device = system.blockClassFolder + "/sda/" + partition;
        std::filesystem::create_directories(device);
        ASSERT_TRUE(writeFileAtomically(device + "/partition", "1\n"));
        // The link leads into the folder of sda, as in sysfs, so a partition's disk can be read
        // from its parent folder.
        std::filesystem::create_directory_symlink("sda/" + partition,
                                                  system.blockClassFolder + "/" + partition);
    }
    // A device-mapper device lists what it is built on under slaves. From dm-0 the way leads to
    // sda3 and through that link to sda, the disk expected below.
    std::filesystem::create_directories(folder / "class/dm-0/slaves/sda3");
    std::filesystem::create_directories(folder / "class/sdb1");
    ASSERT_TRUE(writeFileAtomically(system.swapsPath,
                                    "Filename Type Size Used Priority\n"
                                    "/dev/dm-0 partition 1000 0 -2\n"));
    ASSERT_TRUE(writeFileAtomically(system.mountInfoPath,
                                    "1 0 8:1 / / rw - ext4 /dev/sda1 rw\n"
                                    "2 1 0:5 / /dev rw - devtmpfs udev rw\n"
                                    "3 1 0:6 / /mnt/share rw - cifs //nas/share rw\n"
                                    "4 1 0:7 / /mnt/auto rw - autofs systemd-1 rw\n"
                                    "5 1 8:17 / /media/usb rw - exfat /dev/sdb1 rw\n"
                                    "6 1 8:33 / /media/gone rw - ext4 /dev/sdc1 rw\n"));
    // Sizes exist for just two mount points. /media/gone is a local disk whose size cannot be
    // read, so it must be dropped rather than listed with 0.
    system.space = [](const MountEntry& mount) -> std::optional<FileSystemSpace> {
        const std::string& mountPoint = mount.mountPoint;
        if (mountPoint == "/") {
            return FileSystemSpace{100, 20, 70, false};
        }
        if (mountPoint == "/media/usb") {
            return FileSystemSpace{50, 50, 0, false};
        }
        return std::nullopt;
    };
    // Mounts come first, then swap. A mount with 0 used bytes is still listed here; systemVolumes
    // is what leaves empty ones out. Without a partition flag, sdb1 counts as its own disk. The
    // swap size is 1000 × 1024 = 1,024,000.
    const std::vector<Mounted> expected = {{"/", "/dev/sda1", 70, {"sda"}},
                                           {"/media/usb", "/dev/sdb1", 0, {"sdb1"}},
                                           {"/dev/dm-0", "/dev/dm-0", 1'024'000, {"sda"}, true}};
    EXPECT_EQ(VolumeUsage::mounted(system), expected);
    EXPECT_FALSE(VolumeUsage::mounted().empty());
}

}  // namespace
}  // namespace velmora
