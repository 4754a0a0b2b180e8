#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "platform/atomic_file.hpp"
#include "platform/trash/trash.hpp"
#include "support/trash_fixture.hpp"

namespace velmora {
namespace {

using testing::writeFile;

class VolumeTrash : public testing::TrashFixture {};

constexpr int kCannotMount = 77;

// Runs in a child with its own mount namespace and a fresh tmpfs at `top`, so the volume's
// `.Trash` can be shaped freely. Answers 0 when every check holds, else the failed check's number.
int checkVolumeTrashes(const Trash& trash, const std::string& top) {
    if (::unshare(CLONE_NEWNS) != 0 ||
        ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("velmora-test", top.c_str(), "tmpfs", 0, "mode=0755") != 0) {
        return kCannotMount;
    }
    const std::string uid = std::to_string(::getuid());
    const auto trashTo = [&](const std::string& name) {
        writeFile(top + "/" + name, name);
        const TrashResult result = trash.put(top + "/" + name);
        return result.trashed ? result.trashed->path : std::string();
    };
    // A real, sticky `.Trash` holds a folder per user.
    ::mkdir((top + "/.Trash").c_str(), 0700);
    ::chmod((top + "/.Trash").c_str(), 01777);
    const std::string a = trashTo("a");
    if (a != top + "/.Trash/" + uid + "/files/a") {
        return 10;
    }
    const auto info = readSmallFile(top + "/.Trash/" + uid + "/info/a.trashinfo", 4096);
    if (!info || info->find("\nPath=a\n") == std::string::npos) {
        return 11;
    }
    // Erasing works in a volume's `.Trash/<uid>` as in the home trash.
    const auto identity = ExactFileIdentity::ofPath(a);
    if (!trash.holds(a) || !identity || trash.erase(a, *identity) != EraseResult::erased) {
        return 12;
    }
    // Without the sticky bit anyone could swap the user's folder: `.Trash-<uid>` instead.
    ::chmod((top + "/.Trash").c_str(), 0777);
    if (trashTo("b") != top + "/.Trash-" + uid + "/files/b") {
        return 13;
    }
    // A link named `.Trash` is not used either, even to a sticky folder.
    ::rename((top + "/.Trash").c_str(), (top + "/real").c_str());
    ::chmod((top + "/real").c_str(), 01777);
    ::symlink((top + "/real").c_str(), (top + "/.Trash").c_str());
    if (trashTo("c") != top + "/.Trash-" + uid + "/files/c") {
        return 14;
    }
    ::mkdir((top + "/sub").c_str(), 0700);
    if (trashTo("sub/d") != top + "/.Trash-" + uid + "/files/d") {
        return 15;
    }
    const auto nested = readSmallFile(top + "/.Trash-" + uid + "/info/d.trashinfo", 4096);
    if (!nested || nested->find("\nPath=sub/d\n") == std::string::npos) {
        return 16;
    }
    return 0;
}

TEST_F(VolumeTrash, PrefersAStickyDotTrashAndFallsBackToTrashUid) {
    const std::string top = base_ + "/volume";
    ASSERT_EQ(::mkdir(top.c_str(), 0755), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::_exit(checkVolumeTrashes(trash_, top));
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == kCannotMount) {
        GTEST_SKIP() << "cannot mount a private tmpfs here";
    }
    EXPECT_EQ(WEXITSTATUS(status), 0) << "check number " << WEXITSTATUS(status);
}

}  // namespace
}  // namespace velmora
