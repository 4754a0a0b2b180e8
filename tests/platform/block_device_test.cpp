/*
 * Checks what the block device helpers answer about a device by building small copies of the
 * kernel's and udev's folder trees inside a temporary folder and passing that folder in place of
 * the system one. The removable and rotational checks follow links from a name or a device number
 * into a `devices` tree, where a partition has no flag of its own and must get the answer from its
 * disk. The label check reads link names and targets. An answer that cannot be found is expected
 * as `nullopt`, which is distinct from `false`.
 */
#include "platform/block_device.hpp"

#include <gtest/gtest.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>

#include "platform/atomic_file.hpp"
#include "support/temporary_folder.hpp"

namespace velmora {
namespace {

using testing::TemporaryFolder;

// sysfs as the kernel lays it out: class entries link to device folders, and a partition's
// folder sits inside its disk's folder.
class SysfsFixture {
  public:
    SysfsFixture() {
        disk("sda", "0");
        partition("sda", "sda1");
        disk("sdb", "1");
        // Only the disk gets a `removable` file, so a correct answer for `sdb1` proves that the
        // lookup climbed to the parent folder.
        partition("sdb", "sdb1");
        // A USB hard disk: fixed media, so the kernel calls it not removable.
        disk("pci0000:00/0000:00:14.0/usb2/2-1/2-1:1.0/host6/block/sdc", "0");
        partition("pci0000:00/0000:00:14.0/usb2/2-1/2-1:1.0/host6/block/sdc", "sdc1");
        // "usb" alone, or followed by more than digits, names no USB host.
        disk("platform/usbmisc/block/sdd", "0");
        std::filesystem::create_directories(folder_ / "devices/dm-0");  // says nothing
        link("dm-0", "../devices/dm-0");
        std::filesystem::create_directories(folder_ / "class");
    }
    std::string classFolder() const { return folder_ / "class"; }

  private:
    // `path` is the disk's folder below devices/; its last component is the disk's name.
    void disk(const std::string& path, const char* removable) {
        std::filesystem::create_directories(folder_ / ("devices/" + path));
        writeFileAtomically(folder_ / ("devices/" + path + "/removable"), removable);
        // The target is relative to the folder holding the link: `class/sda` points to
        // `../devices/sda`. For a nested path only the last part names the link, so the long USB
        // path becomes `class/sdc`.
        link(lastComponent(path), "../devices/" + path);
    }
    static std::string lastComponent(const std::string& path) {
        return path.substr(path.rfind('/') + 1);
    }
    void partition(const std::string& disk, const std::string& name) {
        // The partition must lie below its disk's folder, for example `devices/sda/sda1`, because
        // the link `class/sda1` resolves there and the disk is then one level up.
        const std::string path = "devices/" + disk + "/" + name;
        std::filesystem::create_directories(folder_ / path);
        writeFileAtomically(folder_ / (path + "/partition"), "1\n");
        link(name, "../" + path);
    }
    void link(const std::string& name, const std::string& target) {
        std::filesystem::create_directories(folder_ / "class");
        // Creating a link throws if the name is taken, so each disk and partition in the fixture
        // needs its own last component.
        std::filesystem::create_directory_symlink(target, folder_ / ("class/" + name));
    }

    TemporaryFolder folder_;
};

TEST(BlockDevice, RemovableComesFromTheDiskOfAPartitionOrItsUsbBus) {
    const SysfsFixture sysfs;
    struct Case {
        const char* name;
        std::optional<bool> removable;
    };
    // `sdc` has the flag 0 but still counts as removable, because its resolved path passes through
    // `usb2`. `sdd` also has 0 and its path holds only `usbmisc`, so it stays false. The names
    // `..` and the empty string would lead to a folder that exists without naming a device, and
    // must give no answer.
    const Case cases[] = {
        {"sda", false},       {"sda1", false},        {"sdb", true},
        {"sdb1", true},       {"sdc", true},          {"sdc1", true},
        {"sdd", false},       {"dm-0", std::nullopt}, {"missing", std::nullopt},
        {"..", std::nullopt}, {"", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isRemovableDevice(c.name, sysfs.classFolder()), c.removable) << c.name;
    }
}

TEST(BlockDevice, LabelsComeFromUdevLinksWithEscapesDecoded) {
    TemporaryFolder folder;
    // The file name holds a literal backslash followed by `x20`. The link dangles, which does not
    // matter: the device name is the last component of the target text.
    ASSERT_EQ(::symlink("../../sdb1", (folder / "My\\x20Disk").c_str()), 0);
    // `\x2f` decodes to a slash, which a file name could not hold directly, while `\xZZ` is not
    // valid hexadecimal and stays as written.
    ASSERT_EQ(::symlink("../../dm-0", (folder / "a\\x2fb\\xZZ").c_str()), 0);
    // A target ending in a slash has no last component, so it yields no device. Together with the
    // plain file below, which is no link, it leaves two entries out of four.
    ASSERT_EQ(::symlink("../../", (folder / "nothing").c_str()), 0);
    ASSERT_TRUE(writeFileAtomically(folder / "plain-file", ""));
    const auto labels = labelsByDevice(folder.path());
    EXPECT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels.at("sdb1"), "My Disk");
    EXPECT_EQ(labels.at("dm-0"), "a/b\\xZZ");
    EXPECT_TRUE(labelsByDevice(folder / "missing").empty());
}

TEST(BlockDevice, RotationalComesFromTheQueueOfTheDiskOfAPartition) {
    // /sys/dev/block as the kernel lays it out: "major:minor" links to the device folders.
    TemporaryFolder folder;
    // Makes a device folder and its numbered link: `device("sda/sda1", "8:1")` gives `block/8:1`
    // pointing to `../devices/sda/sda1`.
    const auto device = [&](const std::string& path, const char* number) {
        std::filesystem::create_directories(folder / ("devices/" + path));
        std::filesystem::create_directories(folder / "block");
        std::filesystem::create_directory_symlink("../devices/" + path,
                                                  folder / ("block/" + std::string(number)));
    };
    const auto rotational = [&](const std::string& disk, const char* flag) {
        std::filesystem::create_directories(folder / ("devices/" + disk + "/queue"));
        writeFileAtomically(folder / ("devices/" + disk + "/queue/rotational"), flag);
    };
    device("sda", "8:0");
    rotational("sda", "1\n");
    device("sda/sda1", "8:1");
    // The `partition` file marks the folder as part of a disk. `sda1` has no `queue` folder, so
    // the flag for 8:1 has to come from `sda` above it.
    writeFileAtomically(folder / "devices/sda/sda1/partition", "1\n");
    device("nvme0n1", "259:0");
    rotational("nvme0n1", "0\n");
    device("dm-0", "253:0");  // says nothing
    struct Case {
        dev_t device;
        std::optional<bool> rotational;
    };
    // 253:0 has a folder without a queue, and 0:45 has no link at all; both must stay unknown
    // instead of turning into false.
    const Case cases[] = {
        {makedev(8, 0), true},           {makedev(8, 1), true},          {makedev(259, 0), false},
        {makedev(253, 0), std::nullopt}, {makedev(0, 45), std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isRotationalDevice(c.device, folder / "block"), c.rotational)
            << major(c.device) << ":" << minor(c.device);
    }
}

// The name is taken from the text of the source, so the node need not exist. A `/dev/` further
// inside the text, as in `server:/dev/x`, does not count.
TEST(BlockDevice, NameOfASourceIsItsDeviceNode) {
    EXPECT_EQ(blockDeviceName("/dev/velmora-no-such-disk1"), "velmora-no-such-disk1");
    EXPECT_EQ(blockDeviceName("overlay"), "");
    EXPECT_EQ(blockDeviceName("server:/dev/x"), "");
}

}  // namespace
}  // namespace velmora
