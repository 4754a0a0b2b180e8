/*
 * Checks that allocatedSizeAt adds up the disk space of a file or folder, named relative to an
 * open folder. Real files, links and a mounted file system are set up on a DiskFixture, and the
 * sums are compared with what the fixture reports for single files.
 */
#include "platform/allocated_size.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <string>

#include "platform/directory_reader.hpp"
#include "support/child_process.hpp"
#include "support/disk_fixture.hpp"

namespace velmora {
namespace {

using testing::DiskFixture;

std::int64_t measured(const DiskFixture& disk, const std::string& name) {
    // The descriptor is kept in a local so that the folder stays open while it is being measured.
    const FileDescriptor folder = openFolder(disk.root().c_str());
    return allocatedSizeAt(folder.get(), name);
}

TEST(AllocatedSizeAt, CountsEachFileOnceAndNeverALink) {
    DiskFixture disk;
    disk.file("item/one.bin", 100'000);
    disk.hardLink("item/one.bin", "item/nested/again.bin");
    disk.file("item/nested/two.bin", 30'000);
    disk.file("outside.bin", 500'000);
    disk.symbolicLink(disk.path("outside.bin"), "item/link.bin");
    disk.symbolicLink(disk.path("item"), "alias");
    // The second path of one.bin and the link add nothing.
    EXPECT_EQ(measured(disk, "item"),
              disk.allocated("item/one.bin") + disk.allocated("item/nested/two.bin"));
    // Asked for by itself, a file with two hard links still counts in full.
    EXPECT_EQ(measured(disk, "item/one.bin"), disk.allocated("item/one.bin"));
    EXPECT_EQ(measured(disk, "alias"), 0);
    EXPECT_EQ(measured(disk, "missing"), 0);
}

TEST(AllocatedSizeAt, LeavesOtherFileSystemsOut) {
    DiskFixture disk;
    disk.file("item/plain.bin", 10'000);
    disk.folder("item/tmpfs");
    const auto result = testing::resultFromChild([&] {
        // The mount needs a mount namespace of its own, made private first so that it does not
        // spread to the rest of the system. It vanishes with the child, and so does the file
        // written into it.
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", disk.path("item/tmpfs").c_str(), "tmpfs", 0, "size=4m") != 0) {
            return std::string("skip");
        }
        disk.file("item/tmpfs/on-tmpfs.bin", 100'000);
        return std::to_string(measured(disk, "item"));
    });
    ASSERT_TRUE(result.has_value());
    if (*result == "skip") {
        GTEST_SKIP() << "no permission to mount in a private namespace";
    }
    EXPECT_EQ(*result, std::to_string(disk.allocated("item/plain.bin")));
}

}  // namespace
}  // namespace velmora
