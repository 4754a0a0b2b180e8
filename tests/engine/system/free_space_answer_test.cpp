/*
 * Covers the free space answer from the volume to what the user sees. freeSpaceAnswer turns a
 * volume into a value and a sentence, runFreeSpaceCommand writes these to two streams and can pass
 * them to a callback, and freeSpaceNotification puts the sentence into a notification. The command
 * runs against a MountSystem whose paths lie in a temporary folder.
 */
#include "engine/system/free_space_answer.hpp"

#include <gtest/gtest.h>

#include <sstream>

#include "platform/atomic_file.hpp"
#include "support/temporary_folder.hpp"

namespace velmora {
namespace {

using testing::TemporaryFolder;

constexpr std::int64_t GB = 1'000'000'000;

VolumeInfo volume(std::string name, std::int64_t total, std::int64_t available) {
    return VolumeInfo{"/", std::move(name), total, available, true};
}

TEST(FreeSpaceAnswer, ValueBeginsTheDialog) {
    const ByteFormatter formatter(",");
    struct Case {
        std::optional<VolumeInfo> startup;
        FreeSpaceAnswer answer;
    };
    // The comma formatter makes 1,250,000,000 bytes "1,25 GB" in both the value and the sentence.
    const std::vector<Case> cases = {
        {volume("Data", 2000 * GB, 500 * GB), {"500 GB", "500 GB free of 2 TB on Data."}},
        {volume("root", 256 * GB, 1'250'000'000), {"1,25 GB", "1,25 GB free of 256 GB on root."}},
        {volume("disk", 1, 0), {"0 bytes", "0 bytes free of 1 byte on disk."}},
        // A name is shown as it is, placeholders and all.
        {volume("%1 %2", 10 * GB, GB), {"1 GB", "1 GB free of 10 GB on %1 %2."}},
        {std::nullopt, {"", "Velmora couldn't read the startup disk."}},
    };
    for (const auto& row : cases) {
        const FreeSpaceAnswer answer = freeSpaceAnswer(row.startup, formatter);
        EXPECT_EQ(answer, row.answer) << row.answer.dialog;
        // For the unreadable disk the value is empty, and any text starts with an empty one, so
        // that row passes too.
        EXPECT_TRUE(answer.dialog.starts_with(answer.value));
    }
}

TEST(FreeSpaceAnswer, CommandWritesValueToOutputAndDialogToError) {
    const TemporaryFolder folder;
    MountSystem system;
    system.mountInfoPath = folder / "mountinfo";
    system.blockClassFolder = folder / "class";
    system.labelFolder = folder / "by-label";
    // Sizes come from here instead of the real disk, and only for "/"; another mount point counts
    // as unreadable.
    system.space = [](const MountEntry& mount) -> std::optional<FileSystemSpace> {
        const std::string& mountPoint = mount.mountPoint;
        if (mountPoint != "/") {
            return std::nullopt;
        }
        return FileSystemSpace{.totalBytes = 100 * GB, .availableBytes = 40 * GB};
    };

    // No mount table at all: the failure sentence, still a success for the caller.
    {
        std::ostringstream out;
        std::ostringstream err;
        // The value is empty, but its line is still written, so a caller reading standard output
        // gets one line either way.
        EXPECT_EQ(runFreeSpaceCommand(out, err, system), 0);
        EXPECT_EQ(out.str(), "\n");
        EXPECT_EQ(err.str(), "Velmora couldn't read the startup disk.\n");
    }

    // The same system object now finds a table with a single mount at "/", so the next run takes
    // the successful path.
    ASSERT_TRUE(writeFileAtomically(system.mountInfoPath,
                                    "1 0 253:0 / / rw - ext4 /dev/velmora-test-vda1 rw\n"));
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(runFreeSpaceCommand(out, err, system), 0);
    const std::string value = byteFormatter().string(40 * GB);
    EXPECT_EQ(out.str(), value + "\n");
    // Only the start and end of the sentence are checked; the total and the volume name between
    // them are left open.
    EXPECT_TRUE(err.str().starts_with(value + " free of ")) << err.str();
    EXPECT_TRUE(err.str().ends_with(".\n")) << err.str();

    // The desktop action is also shown the answer, the same one that was printed.
    std::optional<FreeSpaceAnswer> shown;
    std::ostringstream again;
    // One stream serves for both outputs because this run is only about the answer given to the
    // callback.
    runFreeSpaceCommand(again, again, system,
                        [&shown](const FreeSpaceAnswer& answer) { shown = answer; });
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->value, value);
}

TEST(FreeSpaceAnswer, TheNotificationCarriesTheSentenceAsSafeText) {
    const UserNotification notification =
        freeSpaceNotification({"1 GB", "1 GB free of 2 GB on <b>Disk</b> & \xff."});
    EXPECT_EQ(notification.identifier, "free-space");
    EXPECT_EQ(notification.title, "Free Disk Space");
    // Markup characters are escaped so that a volume name cannot format the notification, and the
    // stray byte 0xff becomes U+FFFD.
    EXPECT_EQ(notification.body,
              "1 GB free of 2 GB on &lt;b&gt;Disk&lt;/b&gt; &amp; \xEF\xBF\xBD.");
    EXPECT_FALSE(notification.playsDefaultSound);
}

}  // namespace
}  // namespace velmora
