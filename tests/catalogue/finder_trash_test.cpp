#include "catalogue/finder_trash.hpp"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/atomic_file.hpp"
#include "support/temporary_folder.hpp"

namespace velmora {
namespace {

using FinderTrash::Elevation;
using FinderTrash::Result;

// The script words become the program's arguments, in order. Timeout and helper trash keep their
// defaults, so a test that depends on either sets it on the returned value.
Elevation fake(std::vector<std::string> script) {
    Elevation elevation;
    elevation.command = {VELMORA_FAKE_ELEVATION};
    elevation.command.insert(elevation.command.end(), script.begin(), script.end());
    return elevation;
}

// Uses lstat, so a symbolic link counts as present even when its target is gone. Any lstat error
// reads as absent, not just a missing file.
bool exists(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

class FinderTrashTest : public ::testing::Test {
  protected:
    // Fresh files for one request.
    std::vector<std::string> files(std::initializer_list<const char*> names) {
        // Returns the paths in the order of the names, and each file holds its own name as text.
        // Calling it again with the same names puts back files that an earlier request took away,
        // which the table tests rely on.
        std::vector<std::string> paths;
        for (const char* name : names) {
            paths.push_back(folder_ / name);
            // The unnamed stream closes at the end of this statement, so the content is written
            // before a path is handed to a request.
            std::ofstream(paths.back()) << name;
        }
        return paths;
    }

    testing::TemporaryFolder folder_;
};

// The disk outranks the exit status both ways: status 1 with the files gone is still moved, and
// status 0 with a file left is a failure with an empty reason. Only when the files stay does the
// status choose the answer: 126 is cancelled, 127 is not allowed, and another nonzero status
// becomes the reason as text, such as "1".
TEST_F(FinderTrashTest, DecidesFromTheDiskFirstThenFromTheStatus) {
    struct Case {
        const char* label;
        std::vector<std::string> script;
        int fileCount;
        Result expected;
    };
    const std::vector<Case> cases = {
        {"moved", {"remove", "0"}, 1, Result::moved()},
        {"error but gone", {"remove", "1"}, 2, Result::moved()},
        {"dismissed", {"keep", "126"}, 1, Result::cancelled()},
        {"not authorised", {"keep", "127"}, 1, Result::notAllowed()},
        {"helper failed", {"keep", "1"}, 1, Result::failed("1")},
        {"bad request", {"keep", "2"}, 1, Result::failed("2")},
        {"success but one stayed", {"remove-first", "0"}, 3, Result::failed("")},
    };
    for (const Case& c : cases) {
        std::vector<std::string> paths = files({"one", "two", "three"});
        // All three files are made afresh for each case and the list is then cut to the first
        // fileCount, so a case with 1 requests "one" alone while "two" and "three" lie beside it
        // unrequested.
        paths.resize(static_cast<std::size_t>(c.fileCount));
        EXPECT_EQ(FinderTrash::sendDeleteEvent(paths, fake(c.script)), c.expected) << c.label;
    }
}

// Both entry points must answer without starting the command. The result alone would not prove
// that, because an empty list leaves no file behind to contradict it; the absent record file does.
TEST_F(FinderTrashTest, AnEmptyListIsMovedWithoutRunningAnything) {
    const std::string record = folder_ / "request";
    EXPECT_EQ(FinderTrash::moveToTrash({}, fake({"record", record, "1"})).get(), Result::moved());
    EXPECT_EQ(FinderTrash::sendDeleteEvent({}, fake({"record", record, "1"})), Result::moved());
    EXPECT_FALSE(exists(record));
}

// A newline is legal in a file name, so only NUL can end a path without ambiguity. The names are
// deliberately not in sorted order, so a request that sorted them would not match.
TEST_F(FinderTrashTest, SendsThePathsNulEndedInOrder) {
    const std::vector<std::string> paths = files({"b", "a name\nwith newline", "a"});
    const std::string record = folder_ / "request";
    EXPECT_EQ(FinderTrash::moveToTrash(paths, fake({"record", record, "0"})).get(),
              Result::moved());
    std::string expected;
    for (const std::string& path : paths) {
        expected += path;
        // NUL ends each path, the last one included, so three paths give three NULs. It is
        // appended as a char because an empty C string would add nothing.
        expected += '\0';
    }
    EXPECT_EQ(readSmallFile(record, 4096), expected);
}

TEST_F(FinderTrashTest, MakesTheHelpersTrashBeforeAsking) {
    const std::vector<std::string> paths = files({"item"});
    Elevation elevation = fake({"remove", "0"});
    elevation.helperTrash = TrashOwner::forAccount(
        UserAccount{folder_ / "home", "tester", ::getuid()}, ::getgid(), nullptr);
    // Only the home is created here. The .local/share/Trash folders checked below have to come
    // from the request itself.
    ASSERT_EQ(::mkdir((folder_ / "home").c_str(), 0700), 0);
    EXPECT_EQ(FinderTrash::sendDeleteEvent(paths, elevation), Result::moved());
    EXPECT_TRUE(exists(folder_ / "home/.local/share/Trash/files"));
    EXPECT_TRUE(exists(folder_ / "home/.local/share/Trash/info"));
}

TEST_F(FinderTrashTest, WithoutAnElevationServiceItIsUnavailable) {
    const std::vector<std::string> paths = files({"stays"});
    EXPECT_EQ(FinderTrash::sendDeleteEvent(paths, Elevation{}), Result::failed("unavailable"));
    Elevation missing;
    missing.command = {"/nonexistent/pkexec", "/nonexistent/helper"};
    EXPECT_EQ(FinderTrash::sendDeleteEvent(paths, missing), Result::failed("unavailable"));
    // A bare program name must be turned down, not looked up in PATH: the answer has to be the
    // same on a machine that has pkexec installed.
    Elevation relative;
    relative.command = {"pkexec"};
    EXPECT_EQ(FinderTrash::sendDeleteEvent(paths, relative), Result::failed("unavailable"));
    EXPECT_TRUE(exists(paths.front()));
}

TEST_F(FinderTrashTest, SaysPolkitIsMissingRatherThanTheAccountRefused) {
    const std::string socketPath = folder_ / "system_bus_socket";
    const int listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(listening, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Strictly less, so one zero byte remains after the path. The copy below writes no terminator;
    // the zeroed structure supplies it.
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    socketPath.copy(address.sun_path, socketPath.size());
    // Binding is enough to create the socket file. Nothing listens on it, so a connection would be
    // refused, and the check for a system bus has to be satisfied by the file being a socket.
    ASSERT_EQ(::bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    const std::string service = folder_ / "org.freedesktop.PolicyKit1.service";
    ASSERT_TRUE(writeFileAtomically(service, "[D-BUS Service]\n"));
    const std::string plainFile = folder_ / "not-a-socket";
    ASSERT_TRUE(writeFileAtomically(plainFile, ""));

    struct Case {
        std::string socket;
        std::string service;
    };
    // Each row spoils one of the two conditions and keeps the other: the bus path is absent, then
    // an ordinary file, then the bus is fine but the service file is absent.
    const Case withoutPolkit[] = {
        {folder_ / "no-bus", service},  // no system bus running
        {plainFile, service},
        {socketPath, folder_ / "no-service"},  // polkit not installed
    };
    const std::vector<std::string> paths = files({"stays"});
    for (const Case& c : withoutPolkit) {
        const Elevation elevation = Elevation::standard(c.socket, c.service);
        EXPECT_TRUE(elevation.command.empty()) << c.socket << " " << c.service;
        EXPECT_EQ(elevation.missing, "polkit");
        EXPECT_EQ(FinderTrash::sendDeleteEvent(paths, elevation), Result::unavailable("polkit"));
    }
    // With polkit there, what is missing next is pkexec or the helper, or nothing.
    const Elevation elevation = Elevation::standard(socketPath, service);
    EXPECT_NE(elevation.missing, "polkit");
    // The command is empty exactly when something is named as missing. Which of the two holds here
    // depends on the machine running the test, so only the link between them is checked.
    EXPECT_EQ(elevation.command.empty(), !elevation.missing.empty());
    ::close(listening);
    EXPECT_TRUE(exists(paths.front()));
}

TEST_F(FinderTrashTest, GivesUpAtTheTimeout) {
    const std::vector<std::string> paths = files({"stays"});
    Elevation hanging = fake({"hang"});
    // Replaces the default limit so that the hanging command costs the test a fraction of a
    // second.
    hanging.timeout = std::chrono::milliseconds(200);
    EXPECT_EQ(FinderTrash::sendDeleteEvent(paths, hanging), Result::failed("timeout"));
}

TEST_F(FinderTrashTest, RefusesAPathWithANulInside) {
    const std::vector<std::string> paths = files({"real"});
    const std::string record = folder_ / "request";
    // Read as a C string this is just the existing file, so a check through the file system would
    // accept it. In the NUL-ended request it would turn into two entries, the second being
    // /usr/lib. The NUL is built by count because a "\0" literal would append nothing.
    const std::string smuggled = paths.front() + std::string(1, '\0') + "/usr/lib";
    EXPECT_EQ(FinderTrash::sendDeleteEvent({smuggled}, fake({"record", record, "0"})),
              Result::failed("invalid"));
    EXPECT_FALSE(exists(record));
}

// The helper's reply says where the items went; only what the disk confirms is taken: a place
// that holds the very file that was requested, in one of the user's trashes. An older helper
// replies nothing, and its items are simply moved with no place known.
TEST_F(FinderTrashTest, TakesOnlyTheLandingsTheDiskConfirms) {
    ASSERT_EQ(::mkdir((folder_ / "home").c_str(), 0700), 0);
    const std::string trash = folder_ / "home/.local/share/Trash";
    // Device and inode number stay with a file when it is renamed within one file system, so they
    // tell whether the file in the trash is the one requested.
    const auto identityOf = [](const std::string& path) {
        struct stat info {};
        EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
        return FileIdentity{info.st_dev, info.st_ino};
    };
    // Ends each field with NUL, so {"moved", a, b} becomes moved, a and b with a NUL after each.
    const auto record = [](std::initializer_list<std::string> fields) {
        std::string text;
        for (const std::string& field : fields) {
            text += field;
            text += '\0';
        }
        return text;
    };
    const std::string elsewhere = folder_ / "elsewhere";
    std::ofstream(elsewhere) << "not trashed";
    std::ofstream(folder_ / "unrequested") << "x";
    struct Case {
        const char* what;
        std::vector<std::string> script;
        std::function<std::string(const std::vector<std::string>& paths)> claim;
        std::vector<std::string> confirmed;  // names of the requested items whose place is known
    };
    const std::vector<Case> cases = {
        {"the helper's own reply", {"trash", trash, "0"}, nullptr, {"one", "two"}},
        {"an older helper that says nothing", {"trash-quiet", trash, "0"}, nullptr, {}},
        {"a place outside the trash, another item's place and an unrequested path",
         {},
         [&](const std::vector<std::string>& paths) {
             // All three records are well formed, but the disk contradicts each: a file outside
             // the trash, the place of "one" given for "two", and a path that was not in the
             // request.
             return record({"moved", paths[0], elsewhere}) +
                    record({"moved", paths[1], trash + "/files/one"}) +
                    record({"moved", folder_ / "unrequested", trash + "/files/two"});
         },
         {}},
        {"an unknown record ends the reading",
         {},
         [&](const std::vector<std::string>& paths) {
             // The record for "two" is true, yet it follows an unknown word, so it must not be
             // read. Only "one", which came before, is confirmed.
             return record({"moved", paths[0], trash + "/files/one"}) + record({"kept", paths[1]}) +
                    record({"moved", paths[1], trash + "/files/two"});
         },
         {"one"}},
        {"a record cut short",
         {},
         [&](const std::vector<std::string>& paths) {
             // The last field has no NUL after it, so the claim for "one" is dropped even though
             // the place is right. The complete record before it still counts.
             return record({"moved", paths[1], trash + "/files/two"}) + "moved" + '\0' + paths[0] +
                    '\0' + trash + "/files/one";
         },
         {"two"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the previous case moved, so its files can neither confirm a claim nor clash
        // with the same names.
        std::filesystem::remove_all(trash);
        const std::vector<std::string> paths = files({"one", "two"});
        // Taken before the request, because the original paths no longer exist once the items have
        // moved.
        const std::vector<FileIdentity> before = {identityOf(paths[0]), identityOf(paths[1])};
        std::vector<std::string> script = c.script;
        if (c.claim) {
            const std::string claimed = folder_ / "claim";
            std::ofstream(claimed, std::ios::binary) << c.claim(paths);
            script = {"trash-claiming", trash, claimed, "0"};
        }
        Elevation elevation = fake(script);
        elevation.helperTrash = TrashOwner::forAccount(
            UserAccount{folder_ / "home", "tester", ::getuid()}, ::getgid(), nullptr);

        const Result result = FinderTrash::sendDeleteEvent(paths, elevation);
        // Holds in every case: an unconfirmed landing lowers what is known about the place, not
        // the success of the move.
        ASSERT_EQ(result, Result::moved());
        std::vector<std::string> confirmed;
        for (const FinderTrash::Landing& landing : result.landed) {
            const std::string name = std::filesystem::path(landing.original).filename();
            confirmed.push_back(name);
            const std::size_t index = name == "one" ? 0 : 1;
            EXPECT_EQ(landing.original, paths[index]);
            EXPECT_EQ(landing.trashed.path, trash + "/files/" + name);
            EXPECT_EQ(landing.trashed.infoPath, trash + "/info/" + name + ".trashinfo");
            // Stops here when there is no identity, since the next line dereferences it.
            ASSERT_TRUE(landing.trashed.identity);
            EXPECT_EQ(landing.trashed.identity->file, before[index]);
        }
        EXPECT_EQ(confirmed, c.confirmed);
    }
}

// Equality looks at the kind as well as the reason: a failure with an empty reason is still not a
// move.
TEST(FinderTrashResult, FailedResultsCompareByReason) {
    EXPECT_EQ(Result::failed("x"), Result::failed("x"));
    EXPECT_NE(Result::failed("x"), Result::failed("y"));
    EXPECT_NE(Result::failed(""), Result::moved());
    EXPECT_NE(Result::cancelled(), Result::notAllowed());
}

}  // namespace
}  // namespace velmora
