/*
 * Checks how mounted volumes are found, filtered and named. VolumeFixture writes a mount table,
 * sysfs folders, label links and an os-release file into a temporary folder and points a
 * MountSystem at them, so results do not depend on the machine. A test first describes the disks
 * through the fixture's setters, then passes system() to VolumeInfo::mountedVolumes or
 * startupVolume. The last test is the exception and asks the real system.
 */
#include "engine/system/volume_info.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <unordered_set>

#include "platform/atomic_file.hpp"
#include "support/temporary_folder.hpp"

namespace velmora {
namespace {

using testing::TemporaryFolder;

// Decimal gigabytes, 1000³ bytes, not 1024³.
constexpr std::int64_t GB = 1'000'000'000;

// A mount table, sysfs, udev's label links and the sizes statvfs would give, all made up.
class VolumeFixture {
  public:
    // Sets the paths and makes the two folders, but not the mountinfo and os-release files. These
    // exist only once mounts() or osRelease() has been called, which lets tests cover their
    // absence.
    VolumeFixture() {
        system_.mountInfoPath = folder_ / "mountinfo";
        system_.blockClassFolder = folder_ / "class";
        system_.labelFolder = folder_ / "by-label";
        system_.osReleasePath = folder_ / "os-release";
        std::filesystem::create_directories(system_.blockClassFolder);
        std::filesystem::create_directories(system_.labelFolder);
        // The lambda holds this and looks sizes up when called, so space() may be called after the
        // mounts are written. For the same reason a fixture must not be copied or moved: the
        // copy's lambda would still read the first object's spaces_. A mount point without an
        // entry reads as one whose size cannot be found.
        system_.space = [this](const MountEntry& mount) -> std::optional<FileSystemSpace> {
            const std::string& mountPoint = mount.mountPoint;
            const auto found = spaces_.find(mountPoint);
            return found == spaces_.end() ? std::nullopt : found->second;
        };
    }

    // Replaces the whole table, so a test can call it again to describe a different machine.
    void mounts(std::string_view table) { writeFileAtomically(system_.mountInfoPath, table); }
    void osRelease(std::string_view text) { writeFileAtomically(system_.osReleasePath, text); }
    void space(const std::string& mountPoint, std::optional<FileSystemSpace> space) {
        spaces_[mountPoint] = space;
    }
    // Makes a plain device folder holding just the removable flag. A device never passed here has
    // no such file, which is the case of sysfs saying nothing.
    void removable(const std::string& device, const char* flag) {
        std::filesystem::create_directories(system_.blockClassFolder + "/" + device);
        writeFileAtomically(system_.blockClassFolder + "/" + device + "/removable", flag);
    }
    // The label is the link's name and the device is the last part of its target, as in udev's
    // by-label folder. The target need not exist for the link to be made. Special characters in
    // the label must be given in udev's escaped form.
    void label(const std::string& label, const std::string& device) {
        std::filesystem::create_directory_symlink("../../" + device,
                                                  system_.labelFolder + "/" + label);
    }
    // A partition of `disk` as sysfs shows it: a link to a folder inside the disk's folder.
    void partition(const std::string& disk, const std::string& device) {
        const std::string folder = system_.blockClassFolder + "/devices/" + disk + "/" + device;
        std::filesystem::create_directories(folder);
        writeFileAtomically(folder + "/partition", "1\n");
        std::filesystem::create_directory_symlink("devices/" + disk + "/" + device,
                                                  system_.blockClassFolder + "/" + device);
    }
    // Sets swapsPath as well as writing the file; a fixture that never calls this keeps
    // MountSystem's own default.
    void swaps(std::string_view text) {
        system_.swapsPath = folder_ / "swaps";
        writeFileAtomically(system_.swapsPath, text);
    }
    void home(std::string home) { system_.home = std::move(home); }
    const MountSystem& system() const { return system_; }

  private:
    TemporaryFolder folder_;
    MountSystem system_;
    std::map<std::string, std::optional<FileSystemSpace>> spaces_;
};

// The same space is escaped in two ways: the mount table writes it as octal \040, udev's label
// link as hexadecimal \x20. Both must be decoded for the names and the size lookup to match.
TEST(VolumeInfo, ListsLocalDisksWithNamesSizesAndPlacement) {
    VolumeFixture fixture;
    fixture.mounts(
        "1 0 253:0 / / rw - ext4 /dev/velmora-test-vda1 rw\n"
        "2 1 8:17 / /media/ann/USB\\040Stick rw - vfat /dev/velmora-test-sdb1 rw\n"
        "3 1 8:33 / /mnt/backup rw - ext4 /dev/velmora-test-sdc1 rw\n"
        "4 1 0:40 / /run/user/1000 rw - tmpfs tmpfs rw\n");
    // The fields are total, available, used and read-only. Available and used need not add up to
    // the total, here 40 + 55 of 100, because a file system can keep blocks in reserve.
    fixture.space("/", FileSystemSpace{100 * GB, 40 * GB, 55 * GB, false});
    fixture.space("/media/ann/USB Stick", FileSystemSpace{16 * GB, 2 * GB, 14 * GB, false});
    fixture.space("/mnt/backup", FileSystemSpace{500 * GB, 0, 500 * GB, false});
    fixture.removable("velmora-test-vda1", "0");
    // The flag is accepted with a final newline, as here, and without one, as in the line above.
    fixture.removable("velmora-test-sdb1", "1\n");
    fixture.label("STICK\\x20ONE", "velmora-test-sdb1");
    fixture.osRelease(
        "PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nNAME=\"Debian GNU/Linux\"\n");

    const auto volumes = VolumeInfo::mountedVolumes(fixture.system());
    // The tmpfs mount is missing because it is not a disk. The stick is named by its label rather
    // than its folder "USB Stick", and /mnt/backup, which has no label, by the last part of its
    // path. A full but writable volume, with 0 available, stays listed.
    const std::vector<VolumeInfo> expected = {
        {"/", "Debian GNU/Linux", 100 * GB, 40 * GB, true},
        {"/media/ann/USB Stick", "STICK ONE", 16 * GB, 2 * GB, false},
        {"/mnt/backup", "backup", 500 * GB, 0, false},  // sysfs says nothing: not internal
    };
    EXPECT_EQ(volumes, expected);
    EXPECT_EQ(VolumeInfo::startupVolume(fixture.system()), expected[0]);
}

TEST(VolumeInfo, TheStartupDisksSystemVolumesAreNotOffered) {
    VolumeFixture fixture;
    fixture.mounts(
        "1 0 259:2 / / rw - ext4 /dev/velmora-test-nvme0n1p2 rw\n"
        "2 1 259:3 / /boot rw - ext4 /dev/velmora-test-nvme0n1p3 rw\n"
        "3 2 259:1 / /boot/efi rw - vfat /dev/velmora-test-nvme0n1p1 rw\n"
        "4 1 259:4 / /home rw - ext4 /dev/velmora-test-nvme0n1p4 rw\n"
        "5 1 8:1 / /media/ann/STICK rw - vfat /dev/velmora-test-sda1 rw\n");
    fixture.swaps(
        "Filename Type Size Used Priority\n"
        "/dev/velmora-test-nvme0n1p5 partition 8388604 0 -2\n");
    for (const char* device :
         {"velmora-test-nvme0n1p1", "velmora-test-nvme0n1p2", "velmora-test-nvme0n1p3",
          "velmora-test-nvme0n1p4", "velmora-test-nvme0n1p5"}) {
        // Puts the five partitions in one disk's folder. That shared parent is what ties /boot and
        // /boot/efi to the disk "/" is on.
        fixture.partition("velmora-test-nvme0n1", device);
    }
    fixture.partition("velmora-test-sda", "velmora-test-sda1");
    for (const char* mountPoint : {"/", "/boot", "/boot/efi", "/home", "/media/ann/STICK"}) {
        fixture.space(mountPoint, FileSystemSpace{10 * GB, 4 * GB, 6 * GB, false});
    }
    fixture.osRelease("NAME=Debian\n");
    // /home is on the startup disk too, yet stays listed because it holds people's files.
    fixture.home("/home/ann");

    std::vector<std::string> urls;
    for (const VolumeInfo& volume : VolumeInfo::mountedVolumes(fixture.system())) {
        urls.push_back(volume.url);
    }
    // The USB stick stays among the first three, which is all the desktop widget shows.
    EXPECT_EQ(urls, (std::vector<std::string>{"/", "/home", "/media/ann/STICK"}));
    EXPECT_EQ(VolumeInfo::startupVolume(fixture.system())->name, "Debian");

    // A home on a partition of its own outside /home is the person's, not the system's.
    fixture.mounts(
        "1 0 259:2 / / rw - ext4 /dev/velmora-test-nvme0n1p2 rw\n"
        "2 1 259:3 / /boot rw - ext4 /dev/velmora-test-nvme0n1p3 rw\n"
        "3 1 259:4 / /data rw - ext4 /dev/velmora-test-nvme0n1p4 rw\n");
    fixture.space("/data", FileSystemSpace{10 * GB, 4 * GB, 6 * GB, false});
    fixture.home("/data/ann");
    urls.clear();
    for (const VolumeInfo& volume : VolumeInfo::mountedVolumes(fixture.system())) {
        urls.push_back(volume.url);
    }
    // /boot still has a size from the first half of the test, so it is absent because it is a
    // system volume and not for lack of space data. /data is on the same disk but contains the
    // home folder, so it stays.
    EXPECT_EQ(urls, (std::vector<std::string>{"/", "/data"}));
}

TEST(VolumeInfo, LeavesOutVolumesWithoutSizeAndFullReadOnlyOnes) {
    VolumeFixture fixture;
    fixture.mounts(
        "1 0 253:0 / / rw - ext4 /dev/velmora-test-vda1 rw\n"
        "2 1 7:0 / /snap/core/1 ro - squashfs /dev/velmora-test-loop0 ro\n"
        "3 1 7:1 / /mnt/readonly ro - ext4 /dev/velmora-test-loop1 ro\n"
        "4 1 7:2 / /mnt/unreadable rw - ext4 /dev/velmora-test-loop2 rw\n");
    // A total of 0 drops a volume even when it is "/", which is why the last check finds no
    // startup volume.
    fixture.space("/", FileSystemSpace{0, 0, 0, false});
    // Read-only with nothing available, as a squashfs image always is: there is nothing to free,
    // so it is left out.
    fixture.space("/snap/core/1", FileSystemSpace{GB, 0, GB, true});
    // Differs from the snap by a single available byte, which is enough to keep a read-only volume
    // in the list.
    fixture.space("/mnt/readonly", FileSystemSpace{GB, 1, GB - 1, true});
    fixture.space("/mnt/unreadable", std::nullopt);

    const auto volumes = VolumeInfo::mountedVolumes(fixture.system());
    ASSERT_EQ(volumes.size(), 1u);
    EXPECT_EQ(volumes[0].url, "/mnt/readonly");
    EXPECT_EQ(volumes[0].available, 1);
    // "/" has no capacity, so there is no startup volume.
    EXPECT_EQ(VolumeInfo::startupVolume(fixture.system()), std::nullopt);
}

TEST(VolumeInfo, NamesAVolumeByLabelThenTheSystemsNameAndNeverSlash) {
    struct Case {
        const char* mountPoint;
        const char* label;
        std::optional<std::string_view> osRelease;  // nothing: no os-release file
        const char* name;
    };
    // A label wins everywhere. Without one, "/" takes the NAME value of os-release, unquoted and
    // unescaped, and falls back to "Computer" when that is missing or empty. PRETTY_NAME must not
    // be mistaken for NAME. Other mount points use their last path component, whatever os-release
    // says.
    const Case cases[] = {
        {"/", "Root", "NAME=Debian\n", "Root"},
        {"/", "", "ID=debian\nNAME=\"Debian GNU/Linux\"\n", "Debian GNU/Linux"},
        {"/", "", "NAME='Arch Linux'\n", "Arch Linux"},
        {"/", "", "NAME=\"Say \\\"hi\\\"\"\n", "Say \"hi\""},
        {"/", "", "NAME=Fedora", "Fedora"},  // no final newline
        {"/", "", "PRETTY_NAME=Something\n", "Computer"},
        {"/", "", "NAME=\n", "Computer"},
        {"/", "", std::nullopt, "Computer"},
        {"/mnt/backup", "", "NAME=Debian\n", "backup"},
        {"/media/ann/USB Stick", "STICK", "NAME=Debian\n", "STICK"},
    };
    for (const Case& testCase : cases) {
        VolumeFixture fixture;
        // Skipping the call leaves the file missing, which is a different case from a file without
        // a NAME.
        if (testCase.osRelease) {
            fixture.osRelease(*testCase.osRelease);
        }
        EXPECT_EQ(volumeName(testCase.mountPoint, testCase.label, fixture.system()), testCase.name)
            << testCase.mountPoint << " " << testCase.osRelease.value_or("(none)");
    }
}

TEST(VolumeInfo, TheSystemsNameIsReadThroughTheLinkDistributionsShip) {
    TemporaryFolder folder;
    std::filesystem::create_directories(folder / "usr/lib");
    ASSERT_TRUE(writeFileAtomically(folder / "usr/lib/os-release", "NAME=\"Debian GNU/Linux\"\n"));
    std::filesystem::create_directories(folder / "etc");
    // The link is relative, so it has to be resolved from the etc folder it lies in and not from
    // the working directory.
    std::filesystem::create_symlink("../usr/lib/os-release", folder / "etc/os-release");
    EXPECT_EQ(operatingSystemName(folder / "etc/os-release"), "Debian GNU/Linux");
    // A missing file gives an empty name rather than an error; volumeName turns that into its
    // fallback.
    EXPECT_EQ(operatingSystemName(folder / "etc/missing"), "");
}

TEST(VolumeInfo, NoMountTableMeansNoVolumes) {
    // mounts() is never called, so the mount table's path leads to no file.
    VolumeFixture fixture;
    EXPECT_TRUE(VolumeInfo::mountedVolumes(fixture.system()).empty());
    EXPECT_EQ(VolumeInfo::startupVolume(fixture.system()), std::nullopt);
}

TEST(VolumeInfo, EqualityAndHashCoverEveryField) {
    const VolumeInfo base{"/media/disk", "Disk", 10, 5, false};
    std::unordered_set<VolumeInfo> set{base};
    // Each variant differs from base in exactly one field, so a field left out of the comparison
    // makes one of the checks below fail.
    const VolumeInfo variants[] = {
        {"/media/other", "Disk", 10, 5, false}, {"/media/disk", "Other", 10, 5, false},
        {"/media/disk", "Disk", 11, 5, false},  {"/media/disk", "Disk", 10, 6, false},
        {"/media/disk", "Disk", 10, 5, true},
    };
    for (const auto& variant : variants) {
        EXPECT_NE(variant, base);
        set.insert(variant);
    }
    set.insert(base);
    // Base and its five variants make six; inserting base a second time adds nothing.
    EXPECT_EQ(set.size(), 6u);
    EXPECT_EQ(base.id(), "/media/disk");
}

TEST(VolumeInfo, TheRunningSystemHasAStartupVolume) {
    // Reads the machine running the tests, so only bounds that hold on any normal system are
    // checked, not exact values.
    const auto startup = VolumeInfo::startupVolume();
    ASSERT_TRUE(startup.has_value());
    EXPECT_GE(startup->total, 1);
    EXPECT_LE(startup->available, startup->total);
    EXPECT_NE(startup->name, "/");
}

}  // namespace
}  // namespace velmora
