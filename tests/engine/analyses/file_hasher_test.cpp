/*
 * Checks the hasher's two kinds of hash against fixed digests: one over the whole content, one
 * over the head of the file followed by its length. It also checks that anything but a regular
 * file, and any cancelled run, gives nullopt. hashFile works from a path; hashOpenFile works from
 * an open descriptor and may share a mutex with other readers, and both must agree on the same
 * file.
 */
#include "engine/analyses/file_hasher.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <mutex>
#include <string>

#include "platform/atomic_file.hpp"
#include "platform/file_descriptor.hpp"
#include "support/temporary_folder.hpp"

namespace velmora {
namespace {

using testing::TemporaryFolder;

TEST(FileHasher, FullHashCoversTheContentAlone) {
    TemporaryFolder folder;
    ASSERT_TRUE(writeFileAtomically(folder / "abc", "abc"));
    FileHasher hasher;
    CancellationFlag flag;
    EXPECT_EQ(hasher.hashFile(folder / "abc", 0, true, flag),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(FileHasher, PartialHashCoversTheHeadAndTheLength) {
    TemporaryFolder folder;
    std::string pattern;
    // 256 KiB, four times the 65536 bytes hashed below, so the limit really cuts this file while
    // "abc" fits whole.
    for (int i = 0; i < 256 * 1024; ++i) {
        pattern.push_back(static_cast<char>(i & 0xff));
    }
    ASSERT_TRUE(writeFileAtomically(folder / "abc", "abc"));
    ASSERT_TRUE(writeFileAtomically(folder / "pattern", pattern));
    FileHasher hasher;
    CancellationFlag flag;
    // SHA-256 of the first min(length, 64 KiB) bytes, then the length as 8 little-endian bytes.
    EXPECT_EQ(hasher.hashFile(folder / "abc", 65536, false, flag),
              "baba775df93bdbf9d34cd8eb1cfe68727c19de118e74f374100e75baeea41d90");
    // The length is 262144, or 0x40000, so the bytes added after the head are 00 00 04 00 00 00 00
    // 00. They keep files with equal heads but different lengths apart.
    EXPECT_EQ(hasher.hashFile(folder / "pattern", 65536, false, flag),
              "d80ef0f2469e61a185e16039b2f415d7b41e046469b8b71858e657f55749666d");
}

TEST(FileHasher, RefusesWhatIsNotARegularFileWithoutBlocking) {
    TemporaryFolder folder;
    ASSERT_TRUE(writeFileAtomically(folder / "real", "abc"));
    // Opening a fifo for reading normally waits for a writer. None exists here, so a blocking open
    // would hang the test.
    ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0644), 0);
    // The target is a readable regular file, so a refusal can only be due to the link itself.
    ASSERT_EQ(::symlink("real", (folder / "link").c_str()), 0);
    FileHasher hasher;
    CancellationFlag flag;
    for (const std::string& path : {folder / "fifo", folder / "link", folder.path(),
                                    std::string("/dev/zero"), folder / "missing"}) {
        EXPECT_EQ(hasher.hashFile(path, 0, true, flag), std::nullopt) << path;
    }
}

TEST(FileHasher, FileReadFromTheDiskUnderTheSharedTurnHashesAlike) {
    TemporaryFolder folder;
    std::string bytes(3 << 20, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<char>((i * 7) >> 3);
    }
    ASSERT_TRUE(writeFileAtomically(folder / "big", bytes));
    FileHasher hasher;
    CancellationFlag flag;
    // Hashed by path and without a mutex, as the value that both rounds below must reproduce.
    const auto expected = hasher.hashFile(folder / "big", 0, true, flag);
    ASSERT_TRUE(expected);
    std::mutex turn;
    for (const bool evicted : {false, true}) {
        const FileDescriptor file(::open((folder / "big").c_str(), O_RDONLY | O_CLOEXEC));
        ASSERT_TRUE(file);
        if (evicted) {
            // Out of the page cache, so the reads have to wait for the disk and take the turn.
            ::posix_fadvise(file.get(), 0, 0, POSIX_FADV_DONTNEED);
        }
        EXPECT_EQ(hasher.hashOpenFile(file.get(), 0, true, flag, &turn), expected) << evicted;
        // Uses the descriptor the full hash has just read to the end, so hashing must begin at the
        // start of the file wherever the last call stopped.
        EXPECT_EQ(hasher.hashOpenFile(file.get(), 65536, false, flag, &turn),
                  hasher.hashFile(folder / "big", 65536, false, flag))
            << evicted;
        // Given back at the end of each file.
        EXPECT_TRUE(turn.try_lock());
        // The next round uses the same mutex, and destroying a locked one is undefined.
        turn.unlock();
    }
}

TEST(FileHasher, CancelledFlagFailsTheHash) {
    TemporaryFolder folder;
    ASSERT_TRUE(writeFileAtomically(folder / "abc", "abc"));
    FileHasher hasher;
    CancellationFlag flag;
    flag.cancel();
    // The file exists and is readable, so the missing hash comes from the flag alone.
    EXPECT_EQ(hasher.hashFile(folder / "abc", 0, true, flag), std::nullopt);
}

}  // namespace
}  // namespace velmora
