/*
 * Checks how Permissions::status judges a list of places by trying to list them. Places that do
 * not exist are passed over; the answer is granted when the remaining ones can all be listed,
 * missing when one cannot, and unknown when none is left. Root ignores permission bits, so the
 * checks that depend on them go through runUnprivileged, which keeps the results the same when the
 * tests themselves run as root.
 */
#include "engine/system/permissions.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "platform/atomic_file.hpp"
#include "support/temporary_folder.hpp"
#include "support/unprivileged_child.hpp"

namespace velmora {
namespace {

using Permissions::Status;
using testing::TemporaryFolder;

// Folders an unprivileged process can or cannot list, inside a folder it may enter.
class ProbeFixture {
  public:
    ProbeFixture() {
        // The unprivileged process must be able to pass through this folder; otherwise it could
        // not reach any of the places inside.
        std::filesystem::permissions(folder_.path(), std::filesystem::perms(0755));
        std::filesystem::create_directory(listable());
        // Set explicitly because the mode of a new folder also depends on the umask of whoever
        // runs the tests.
        std::filesystem::permissions(listable(), std::filesystem::perms(0755));
        std::filesystem::create_directory(unlistable());
        std::filesystem::create_directory(secondUnlistable());
        std::filesystem::permissions(unlistable(), std::filesystem::perms::none);
        std::filesystem::permissions(secondUnlistable(), std::filesystem::perms::none);
        writeFileAtomically(file(), "not a folder");
        // Readable by everyone, so a missing answer for it comes from its not being a folder
        // rather than from its mode.
        std::filesystem::permissions(file(), std::filesystem::perms(0644));
    }
    std::string listable() const { return folder_ / "listable"; }
    std::string unlistable() const { return folder_ / "unlistable"; }
    std::string secondUnlistable() const { return folder_ / "unlistable2"; }
    std::string file() const { return folder_ / "file"; }
    std::string absent() const { return folder_ / "absent"; }

  private:
    TemporaryFolder folder_;
};

TEST(Permissions, ProbeAnswersAsAnUnprivilegedProcessWould) {
    const ProbeFixture f;
    struct Case {
        const char* what;
        std::vector<std::string> places;
        Status expected;
    };
    const Case cases[] = {
        {"every present one listable", {f.absent(), f.listable()}, Status::granted},
        // One place left open to everyone is no sign of an administrator's rights.
        {"first listable", {f.listable(), f.unlistable(), f.absent()}, Status::missing},
        {"later listable", {f.unlistable(), f.absent(), f.listable()}, Status::missing},
        {"none listable", {f.unlistable(), f.secondUnlistable(), f.absent()}, Status::missing},
        {"a file", {f.file(), f.absent()}, Status::missing},
        {"none present", {f.absent(), f.absent() + "2", f.absent() + "3"}, Status::unknown},
        {"no places", {}, Status::unknown},
    };
    for (const auto& c : cases) {
        // The status travels as an int because that is what runUnprivileged hands back from the
        // callback.
        const int answer = testing::runUnprivileged(
            [&] { return static_cast<int>(Permissions::status(std::nullopt, c.places)); });
        EXPECT_EQ(answer, static_cast<int>(c.expected)) << c.what;
    }
}

TEST(Permissions, StartupDiskDoesNotChangeTheAnswer) {
    const ProbeFixture f;
    // An absent place needs no unprivileged process: it gives unknown for root as well.
    const std::vector<std::string> places = {f.absent()};
    EXPECT_EQ(Permissions::status(std::string("/"), places), Status::unknown);
    EXPECT_EQ(Permissions::status(std::string("/no/such/disk"), places), Status::unknown);
}

TEST(Permissions, DefaultPlacesTellAnAdministratorFromAnOrdinaryAccount) {
    const auto places = Permissions::probedPlaces();
    // With none of the places present the answer would be unknown, and the check for missing below
    // would fail for no good reason.
    if (std::ranges::none_of(
            places, [](const std::string& place) { return std::filesystem::exists(place); })) {
        GTEST_SKIP() << "none of the administrator-only places exists on this machine";
    }
    // An ordinary account lists none of them, so it is never told it may read the whole disk.
    EXPECT_EQ(testing::runUnprivileged(
                  [] { return static_cast<int>(Permissions::status(std::nullopt)); }),
              static_cast<int>(Status::missing));
    // Granted is expected only for root; what another account running the tests may list is not
    // known here.
    if (::geteuid() == 0) {
        EXPECT_EQ(Permissions::status(std::nullopt), Status::granted);
    }
}

}  // namespace
}  // namespace velmora
