#include "platform/atomic_file.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "support/temporary_folder.hpp"

namespace velmora {
namespace {

using testing::TemporaryFolder;

TEST(AtomicFile, WritesCreatesFoldersAndReplaces) {
    TemporaryFolder folder;
    const std::string path = folder.path() + "/a/b/store.json";
    ASSERT_TRUE(writeFileAtomically(path, "first"));
    ASSERT_TRUE(writeFileAtomically(path, "second"));
    EXPECT_EQ(readSmallFile(path, 100), "second");
    // No temporary file stays behind.
    int entries = 0;
    for ([[maybe_unused]] const auto& entry :
         std::filesystem::directory_iterator(folder.path() + "/a/b")) {
        ++entries;
    }
    EXPECT_EQ(entries, 1);
}

TEST(AtomicFile, ReadRefusesMissingLargeAndNonRegularFiles) {
    TemporaryFolder folder;
    const std::string path = folder.path() + "/big";
    ASSERT_TRUE(writeFileAtomically(path, std::string(200, 'x')));
    EXPECT_EQ(readSmallFile(path, 100), std::nullopt);
    EXPECT_EQ(readSmallFile(folder.path() + "/missing", 100), std::nullopt);
    EXPECT_EQ(readSmallFile(folder.path(), 100), std::nullopt);
    const std::string fifo = folder.path() + "/fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(readSmallFile(fifo, 100), std::nullopt);  // must not hang
    const std::string link = folder.path() + "/link";
    ASSERT_EQ(::symlink(path.c_str(), link.c_str()), 0);
    EXPECT_EQ(readSmallFile(link, 1000), std::nullopt);
}

}  // namespace
}  // namespace velmora
