#include "engine/system/volume_usage.hpp"

#include <gtest/gtest.h>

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

TEST(VolumeUsage, UsedBytesOfTheRootAddTheSystemAndDataMounts) {
    EXPECT_EQ(VolumeUsage::usedBytes("/", containerMounts), 310'000);
    EXPECT_EQ(VolumeUsage::usedBytes("/.", containerMounts), 310'000);
    const std::vector<Mounted> onlyData = {{"/System/Volumes/Data", "/dev/disk3s5", 7}};
    EXPECT_EQ(VolumeUsage::usedBytes("/", onlyData), 7);
    const std::vector<Mounted> neither = {{"/Volumes/External", "/dev/disk5s1", 7}};
    EXPECT_EQ(VolumeUsage::usedBytes("/", neither), std::nullopt);
    const std::vector<Mounted> huge = {{"/", "a", INT64_MAX}, {"/System/Volumes/Data", "b", 1}};
    EXPECT_EQ(VolumeUsage::usedBytes("/", huge), INT64_MAX);
}

TEST(VolumeUsage, UsedBytesOfOtherRootsNeedAMountPoint) {
    struct Case {
        const char* root;
        std::optional<std::int64_t> used;
    };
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

TEST(VolumeUsage, SystemVolumesShareTheRootsContainer) {
    const auto volumes = VolumeUsage::systemVolumes("/", containerMounts);
    const std::vector<Mounted> expected = {
        {"/System/Volumes/VM", "/dev/disk3s6", 2'000},
        {"/System/Volumes/Preboot", "/dev/disk3s2", 6'000},
    };
    EXPECT_EQ(volumes, expected);  // no Update (0 bytes), no disk31, no disk5, no "/" or Data
    EXPECT_TRUE(VolumeUsage::systemVolumes("/Volumes/External", containerMounts).empty());
    EXPECT_TRUE(VolumeUsage::systemVolumes(
                    "/", std::vector<Mounted>(containerMounts.begin() + 1, containerMounts.end()))
                    .empty());
}

TEST(VolumeUsage, ContainerIsTheFirstDiskNumberInTheDevice) {
    const std::vector<Mounted> mounts = {
        {"/", "/dev/disk/by-id/disk12s1", 1},
        {"/a", "disk12", 5},
        {"/b", "/dev/disk/disk1", 5},
        {"/c", "/dev/diskette-disk12s9", 5},
    };
    const auto volumes = VolumeUsage::systemVolumes("/", mounts);
    ASSERT_EQ(volumes.size(), 2u);
    EXPECT_EQ(volumes[0].path, "/a");
    EXPECT_EQ(volumes[1].path, "/c");
}

TEST(VolumeUsage, LinuxDevicesNameNoContainer) {
    const std::vector<Mounted> mounts = {
        {"/", "/dev/nvme0n1p2", 50}, {"/boot", "/dev/nvme0n1p1", 5}, {"/home", "/dev/sda1", 9}};
    EXPECT_TRUE(VolumeUsage::systemVolumes("/", mounts).empty());
    EXPECT_EQ(VolumeUsage::usedBytes("/", mounts), 50);
}

TEST(VolumeUsage, MountedListsLocalDisksWithTheirUsedBytes) {
    testing::TemporaryFolder folder;
    MountSystem system;
    system.mountInfoPath = folder / "mountinfo";
    ASSERT_TRUE(writeFileAtomically(system.mountInfoPath,
                                    "1 0 8:1 / / rw - ext4 /dev/sda1 rw\n"
                                    "2 1 0:5 / /dev rw - devtmpfs udev rw\n"
                                    "3 1 0:6 / /mnt/share rw - cifs //nas/share rw\n"
                                    "4 1 0:7 / /mnt/auto rw - autofs systemd-1 rw\n"
                                    "5 1 8:17 / /media/usb rw - exfat /dev/sdb1 rw\n"
                                    "6 1 8:33 / /media/gone rw - ext4 /dev/sdc1 rw\n"));
    system.space = [](const std::string& mountPoint) -> std::optional<FileSystemSpace> {
        if (mountPoint == "/") {
            return FileSystemSpace{100, 20, 70, false};
        }
        if (mountPoint == "/media/usb") {
            return FileSystemSpace{50, 50, 0, false};
        }
        return std::nullopt;
    };
    const std::vector<Mounted> expected = {{"/", "/dev/sda1", 70}, {"/media/usb", "/dev/sdb1", 0}};
    EXPECT_EQ(VolumeUsage::mounted(system), expected);
    EXPECT_FALSE(VolumeUsage::mounted().empty());
}

}  // namespace
}  // namespace velmora
