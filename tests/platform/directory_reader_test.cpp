/*
 * Runs directory listing, entry facts and folder opening against real files on disk. Each test
 * lays out its tree with a DiskFixture, opens a descriptor on a folder in it and lends the raw
 * number to the calls under test. The FileDescriptor in the test keeps ownership, so it has to
 * outlive those calls. Failure is expected as a false or empty result.
 */
#include "platform/directory_reader.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/disk_fixture.hpp"

namespace velmora {
namespace {

using testing::DiskFixture;

// A directory has no promised order, so listings are sorted before they are compared. The names
// are copied into strings, which stay valid when the reader is used again.
std::vector<std::string> sortedNames(const DirectoryReader& reader) {
    std::vector<std::string> names(reader.names().begin(), reader.names().end());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(DirectoryReader, ListsEveryNameButTheDots) {
    DiskFixture disk;
    // Names are plain bytes: 0xff and 0xfe never occur in valid UTF-8, and a newline is allowed.
    // The second escape ends after "fe" because n is no hexadecimal digit.
    std::vector<std::string> expected = {".hidden", "bad\xff\xfename", "line\nbreak", "sub"};
    for (const auto& name : expected) {
        disk.file("folder/" + name);
    }
    // Enough long names to need several reads and a larger buffer.
    for (int i = 0; i < 3000; ++i) {
        // Each name is 47 to 50 bytes long: 6 for the prefix, 40 for the filler and 1 to 4 digits.
        // The 3000 of them come to 148,890 bytes before any record overhead.
        const std::string name = "entry-" + std::string(40, 'n') + std::to_string(i);
        disk.file("folder/" + name);
        expected.push_back(name);
    }
    std::sort(expected.begin(), expected.end());

    const FileDescriptor folder = openFolder(disk.path("folder").c_str());
    ASSERT_TRUE(folder);
    DirectoryReader reader;
    ASSERT_TRUE(reader.read(folder.get()));
    EXPECT_EQ(sortedNames(reader), expected);
    for (const auto name : reader.names()) {
        // Looks one byte past the view on purpose: a name must be followed by a terminator, so
        // that its data() can be passed on as a C string.
        EXPECT_EQ(name.data()[name.size()], '\0');
    }

    // A reader is reused: the next listing replaces the names.
    disk.folder("empty");
    const FileDescriptor empty = openFolder(disk.path("empty").c_str());
    ASSERT_TRUE(reader.read(empty.get()));
    EXPECT_TRUE(reader.names().empty());
}

TEST(DirectoryReader, ReadingSomethingElseFails) {
    DiskFixture disk;
    disk.file("plain.txt", 10);
    // Uses plain open because openFolder refuses a file, as checked below. The descriptor is
    // valid, so read can fail only over what it refers to.
    const FileDescriptor file(::open(disk.path("plain.txt").c_str(), O_RDONLY | O_CLOEXEC));
    ASSERT_TRUE(file);
    DirectoryReader reader;
    EXPECT_FALSE(reader.read(file.get()));
    EXPECT_TRUE(reader.names().empty());
    EXPECT_FALSE(openFolder(disk.path("plain.txt").c_str()));
    EXPECT_FALSE(openFolder(disk.path("missing").c_str()));
}

TEST(DirectoryReader, FactsDescribeEachEntryWithoutFollowingLinks) {
    DiskFixture disk;
    disk.file("data.bin", 10'000);
    disk.hardLink("data.bin", "second.bin");
    disk.folder("sub");
    disk.symbolicLink("sub", "link");
    ASSERT_EQ(::mkfifo(disk.path("pipe").c_str(), 0644), 0);
    const FileDescriptor root = openFolder(disk.root().c_str());
    // The root's device goes into each facts call as the one to compare with; sub lies on the same
    // device and so must not count as a mount root.
    const auto rootIdentity = identityOf(root.get());
    ASSERT_TRUE(rootIdentity);

    const auto data = DirectoryReader::facts(root.get(), "data.bin", rootIdentity->device);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->type, EntryFacts::Type::file);
    EXPECT_EQ(data->allocatedBytes, disk.allocated("data.bin"));
    EXPECT_EQ(data->linkCount, 2u);
    struct stat status {};
    ASSERT_EQ(::lstat(disk.path("data.bin").c_str(), &status), 0);
    EXPECT_EQ(data->identity, (FileIdentity{status.st_dev, status.st_ino}));
    // The 64-bit constant keeps the product from being worked out in a narrower type: 2 s and 5 ns
    // give 2,000,000,005.
    EXPECT_EQ(data->modifiedNanoseconds,
              status.st_mtim.tv_sec * std::int64_t{1'000'000'000} + status.st_mtim.tv_nsec);
    EXPECT_EQ(DirectoryReader::facts(root.get(), "second.bin", rootIdentity->device)->identity,
              data->identity);

    const auto sub = DirectoryReader::facts(root.get(), "sub", rootIdentity->device);
    ASSERT_TRUE(sub);
    EXPECT_EQ(sub->type, EntryFacts::Type::directory);
    EXPECT_FALSE(sub->isMountRoot);
    EXPECT_EQ(DirectoryReader::facts(root.get(), "link", rootIdentity->device)->type,
              EntryFacts::Type::symbolicLink);
    // There is no separate type for a FIFO here: what is neither folder nor link is expected as a
    // file.
    EXPECT_EQ(DirectoryReader::facts(root.get(), "pipe", rootIdentity->device)->type,
              EntryFacts::Type::file);
    EXPECT_FALSE(DirectoryReader::facts(root.get(), "missing", rootIdentity->device));
}

TEST(DirectoryReader, SubfoldersOpenOnlyWhenTheyAreRealFolders) {
    DiskFixture disk;
    disk.folder("real");
    disk.file("file.txt");
    disk.symbolicLink("real", "link-to-folder");
    disk.symbolicLink(disk.root(), "link-to-root");
    const FileDescriptor root = openFolder(disk.root().c_str());
    EXPECT_TRUE(openSubfolder(root.get(), "real"));
    // The parent is a real folder, so it opens: links and non-folders are refused, not special
    // names.
    EXPECT_TRUE(openSubfolder(root.get(), ".."));
    for (const char* name : {"file.txt", "link-to-folder", "link-to-root", "missing"}) {
        EXPECT_FALSE(openSubfolder(root.get(), name)) << name;
    }
}

}  // namespace
}  // namespace velmora
