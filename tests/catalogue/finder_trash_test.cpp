#include "catalogue/finder_trash.hpp"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/atomic_file.hpp"
#include "support/temporary_folder.hpp"

namespace velmora {
namespace {

using FinderTrash::Elevation;
using FinderTrash::Result;

Elevation fake(std::vector<std::string> script) {
    Elevation elevation;
    elevation.command = {VELMORA_FAKE_ELEVATION};
    elevation.command.insert(elevation.command.end(), script.begin(), script.end());
    return elevation;
}

bool exists(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

class FinderTrashTest : public ::testing::Test {
  protected:
    // Fresh files for one request.
    std::vector<std::string> files(std::initializer_list<const char*> names) {
        std::vector<std::string> paths;
        for (const char* name : names) {
            paths.push_back(folder_ / name);
            std::ofstream(paths.back()) << name;
        }
        return paths;
    }

    testing::TemporaryFolder folder_;
};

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
        paths.resize(static_cast<std::size_t>(c.fileCount));
        EXPECT_EQ(FinderTrash::sendDeleteEvent(paths, fake(c.script)), c.expected) << c.label;
    }
}

TEST_F(FinderTrashTest, AnEmptyListIsMovedWithoutRunningAnything) {
    const std::string record = folder_ / "request";
    EXPECT_EQ(FinderTrash::moveToTrash({}, fake({"record", record, "1"})).get(), Result::moved());
    EXPECT_EQ(FinderTrash::sendDeleteEvent({}, fake({"record", record, "1"})), Result::moved());
    EXPECT_FALSE(exists(record));
}

TEST_F(FinderTrashTest, SendsThePathsNulEndedInOrder) {
    const std::vector<std::string> paths = files({"b", "a name\nwith newline", "a"});
    const std::string record = folder_ / "request";
    EXPECT_EQ(FinderTrash::moveToTrash(paths, fake({"record", record, "0"})).get(),
              Result::moved());
    std::string expected;
    for (const std::string& path : paths) {
        expected += path;
        expected += '\0';
    }
    EXPECT_EQ(readSmallFile(record, 4096), expected);
}

TEST_F(FinderTrashTest, MakesTheHelpersTrashBeforeAsking) {
    const std::vector<std::string> paths = files({"item"});
    Elevation elevation = fake({"remove", "0"});
    elevation.helperTrash = TrashOwner::forAccount(
        UserAccount{folder_ / "home", "tester", ::getuid()}, ::getgid(), nullptr);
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
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    socketPath.copy(address.sun_path, socketPath.size());
    ASSERT_EQ(::bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    const std::string service = folder_ / "org.freedesktop.PolicyKit1.service";
    ASSERT_TRUE(writeFileAtomically(service, "[D-BUS Service]\n"));
    const std::string plainFile = folder_ / "not-a-socket";
    ASSERT_TRUE(writeFileAtomically(plainFile, ""));

    struct Case {
        std::string socket;
        std::string service;
    };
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
    EXPECT_EQ(elevation.command.empty(), !elevation.missing.empty());
    ::close(listening);
    EXPECT_TRUE(exists(paths.front()));
}

TEST_F(FinderTrashTest, GivesUpAtTheTimeout) {
    const std::vector<std::string> paths = files({"stays"});
    Elevation hanging = fake({"hang"});
    hanging.timeout = std::chrono::milliseconds(200);
    EXPECT_EQ(FinderTrash::sendDeleteEvent(paths, hanging), Result::failed("timeout"));
}

TEST_F(FinderTrashTest, RefusesAPathWithANulInside) {
    const std::vector<std::string> paths = files({"real"});
    const std::string record = folder_ / "request";
    const std::string smuggled = paths.front() + std::string(1, '\0') + "/usr/lib";
    EXPECT_EQ(FinderTrash::sendDeleteEvent({smuggled}, fake({"record", record, "0"})),
              Result::failed("invalid"));
    EXPECT_FALSE(exists(record));
}

TEST(FinderTrashResult, FailedResultsCompareByReason) {
    EXPECT_EQ(Result::failed("x"), Result::failed("x"));
    EXPECT_NE(Result::failed("x"), Result::failed("y"));
    EXPECT_NE(Result::failed(""), Result::moved());
    EXPECT_NE(Result::cancelled(), Result::notAllowed());
}

}  // namespace
}  // namespace velmora
