/*
 * Exercises file writing by atomic replacement and the store functions built around it.
 * writeFileAtomically and readSmallFile work on the path as given, and readSmallFile refuses
 * links. readStoreFile, readStore and writeStoreFile follow a link to its target, but only where
 * the target belongs to the user. The tests set up links, FIFOs, devices and foreign folders, and
 * check both the answer and that nothing on disk changed when it was a refusal.
 */
#include "platform/atomic_file.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/files.hpp"
#include "support/hostile_places.hpp"
#include "support/temporary_folder.hpp"
#include "support/unprivileged_child.hpp"

namespace velmora {
namespace {

using testing::TemporaryFolder;

TEST(AtomicFile, WritesCreatesFoldersAndReplaces) {
    TemporaryFolder folder;
    const std::string path = folder.path() + "/a/b/store.json";
    ASSERT_TRUE(writeFileAtomically(path, "first"));
    // The second write meets an existing file and has to replace its content completely.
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
    // A file over the limit is refused as a whole, not cut to its first 100 bytes.
    EXPECT_EQ(readSmallFile(path, 100), std::nullopt);
    EXPECT_EQ(readSmallFile(folder.path() + "/missing", 100), std::nullopt);
    EXPECT_EQ(readSmallFile(folder.path(), 100), std::nullopt);
    const std::string fifo = folder.path() + "/fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(readSmallFile(fifo, 100), std::nullopt);  // must not hang
    const std::string link = folder.path() + "/link";
    ASSERT_EQ(::symlink(path.c_str(), link.c_str()), 0);
    // The limit of 1000 would admit the 200 bytes behind the link, so only the link itself can be
    // the reason for the refusal.
    EXPECT_EQ(readSmallFile(link, 1000), std::nullopt);
}

TEST(AtomicFile, AStoreReachedThroughALinkIsReadAndWrittenWhereTheLinkLeads) {
    TemporaryFolder folder;
    const std::string base = folder.path();
    std::filesystem::create_directories(base + "/dotfiles");
    std::filesystem::create_directories(base + "/config");
    testing::writeFile(base + "/dotfiles/store.json", "kept");
    struct Case {
        const char* what;
        std::function<void(const std::string& store)> make;
        std::optional<std::string> read;  // nothing: unreadable and unwritable, the link kept
    };
    const std::vector<Case> cases = {
        {"a link to the user's own file",
         [&](const std::string& store) {
             std::filesystem::create_symlink(base + "/dotfiles/store.json", store);
         },
         "kept"},
        {"a relative link through another link",
         [&](const std::string& store) {
             // The relative target counts from the folder holding the link, so hop leads from
             // config to dotfiles. The store then needs two steps: store.json to hop, hop to the
             // real file.
             std::filesystem::create_symlink("../dotfiles/store.json", base + "/config/hop");
             std::filesystem::create_symlink("hop", store);
         },
         "kept"},
        {"a link that leads nowhere",
         [&](const std::string& store) {
             std::filesystem::create_symlink(base + "/dotfiles/missing", store);
         },
         std::nullopt},
        {"a link to a folder",
         [&](const std::string& store) { std::filesystem::create_symlink(base, store); },
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string store = base + "/config/store.json";
        // remove takes away the link and not its target. Both links have to go before each case,
        // since create_symlink fails on an existing name, and the target is reset because an
        // earlier case wrote new into it.
        std::filesystem::remove(store);
        std::filesystem::remove(base + "/config/hop");
        testing::writeFile(base + "/dotfiles/store.json", "kept");
        c.make(store);
        EXPECT_EQ(readStoreFile(store, 100), c.read);
        // Reading and writing must agree: a store that cannot be read may not be written either.
        EXPECT_EQ(writeStoreFile(store, "new"), c.read.has_value());
        EXPECT_TRUE(std::filesystem::is_symlink(store)) << "the link is never replaced";
        if (c.read) {
            // Read at the target's own path, to show that the new text went through the link.
            EXPECT_EQ(readSmallFile(base + "/dotfiles/store.json", 100), "new");
            EXPECT_EQ(readStoreFile(store, 100), "new");
        }
    }
    // A plain file and a missing one are the store itself.
    const std::string plain = base + "/config/plain.json";
    // The file does not exist yet, so this is the missing case; the write after it creates the
    // file.
    EXPECT_EQ(storeTarget(plain), plain);
    EXPECT_TRUE(writeStoreFile(plain, "x"));
    EXPECT_EQ(readStoreFile(plain, 100), "x");
}

TEST(AtomicFile, AStoreLinkToAnotherAccountsFileIsNeitherReadNorWritten) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to make a file of another account";
    }
    TemporaryFolder folder;
    const std::string theirs = folder.path() + "/theirs.json";
    const std::string store = folder.path() + "/store.json";
    testing::writeFile(theirs, "theirs");
    ASSERT_EQ(::chown(theirs.c_str(), testing::nobodyID, testing::nobodyID), 0);
    ASSERT_EQ(::symlink(theirs.c_str(), store.c_str()), 0);
    // Root could read and write this file, so the refusals must come from the check of its owner
    // and not from the system's permissions.
    EXPECT_EQ(readStoreFile(store, 100), std::nullopt);
    EXPECT_FALSE(writeStoreFile(store, "mine"));
    EXPECT_EQ(readSmallFile(theirs, 100), "theirs");
    EXPECT_TRUE(std::filesystem::is_symlink(store));
}

// A folder of another account that this user's group may write, reached straight or through a
// link from the user's own folders: nothing of ours is read, made or written there.
TEST(AtomicFile, NothingIsWrittenIntoAnotherAccountsFolder) {
    TemporaryFolder folder;
    const std::string theirs = folder.path() + "/theirs";
    if (!testing::makeForeignFolder(theirs)) {
        GTEST_SKIP() << "needs root to make a folder of another account";
    }
    testing::writeFile(theirs + "/store.json", "theirs");
    ASSERT_EQ(::symlink(theirs.c_str(), (folder.path() + "/mine").c_str()), 0);
    for (const std::string& place : {theirs, folder.path() + "/mine"}) {
        SCOPED_TRACE(place);
        EXPECT_FALSE(isOwnFolder(place));
        // A path that does not exist yet is judged by the folder that would hold it, here the
        // foreign one.
        EXPECT_FALSE(isOwnFolder(place + "/missing/below"));
        EXPECT_EQ(readStore(place + "/store.json", 100).state, StoreRead::State::refused);
        EXPECT_FALSE(writeStoreFile(place + "/store.json", "mine"));
        EXPECT_FALSE(writeStoreFile(place + "/new.json", "mine"));
        EXPECT_FALSE(setStoreAside(place + "/store.json"));
        EXPECT_FALSE(makeFolders(place + "/Velmora"));
    }
    EXPECT_EQ(readSmallFile(theirs + "/store.json", 100), "theirs");
    // One entry means that the refused calls left nothing behind: no new.json, no Velmora folder
    // and no temporary file.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(theirs),
                            std::filesystem::directory_iterator()),
              1);
    // The same kind of missing path below the user's own folder is accepted, so being missing is
    // not what failed above.
    EXPECT_TRUE(isOwnFolder(folder.path() + "/missing/below"));
}

TEST(AtomicFile, ReadingAStoreTellsWhyNothingWasRead) {
    TemporaryFolder folder;
    const std::string base = folder.path();
    testing::writeFile(base + "/small", "abc");
    testing::writeFile(base + "/large", std::string(200, 'x'));
    ASSERT_EQ(::mkfifo((base + "/fifo").c_str(), 0600), 0);
    ASSERT_EQ(::symlink("/dev/zero", (base + "/zero").c_str()), 0);
    using State = StoreRead::State;
    // With the limit of 100, the 200 bytes of large are too many. The FIFO and the link to a
    // device are told apart: the first is unreadable, the second refused.
    const std::pair<const char*, State> cases[] = {
        {"small", State::read},      {"missing", State::missing}, {"large", State::tooLarge},
        {"fifo", State::unreadable}, {"zero", State::refused},
    };
    for (const auto& [name, state] : cases) {
        SCOPED_TRACE(name);
        const StoreRead found = readStore(base + "/" + name, 100);
        EXPECT_EQ(found.state, state);
        // Text comes only with the state read; for every other state in the table it must be
        // empty.
        EXPECT_EQ(found.text, state == State::read ? "abc" : "");
    }
}

}  // namespace
}  // namespace velmora
