/*
 * Checks how DesktopEntryLookup finds an application's name from its ID. It looks for the ID plus
 * .desktop in the given folders in order, and the first entry found decides, even when it yields
 * no name. The tests build a user folder that comes before a system folder, then check the parsing
 * of the text separately through nameFromDesktopEntry.
 */
#include "platform/application_lookup.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/atomic_file.hpp"
#include "support/temporary_folder.hpp"

namespace velmora {
namespace {

using testing::TemporaryFolder;

TEST(DesktopEntryLookup, ReadsTheNameOfTheFirstEntryFound) {
    TemporaryFolder data;
    writeFileAtomically(data / "user/org.acme.Player.desktop",
                        "[Desktop Entry]\nType=Application\nName=My Player\n");
    writeFileAtomically(data / "system/org.acme.Player.desktop",
                        "[Desktop Entry]\nName=Acme Player\n");
    // Spaces around the equals sign and at the end are dropped, and the escape \s becomes a space.
    writeFileAtomically(data / "system/org.acme.Editor.desktop",
                        "[Desktop Entry]\nName = Acme\\sEditor \n");
    // The hidden entry in the user folder has to stop the search, although the system folder has a
    // usable one.
    writeFileAtomically(data / "user/org.acme.Gone.desktop",
                        "[Desktop Entry]\nName=Gone\nHidden=true\n");
    writeFileAtomically(data / "system/org.acme.Gone.desktop",
                        "[Desktop Entry]\nName=Still here\n");
    writeFileAtomically(data / "system/org.acme.Linked.target", "[Desktop Entry]\nName=Linked\n");
    ASSERT_EQ(::symlink((data.path() + "/system/org.acme.Linked.target").c_str(),
                        (data.path() + "/system/org.acme.Linked.desktop").c_str()),
              0);
    // From the user folder, ../a/b would lead exactly to this file, so no name for that ID shows
    // that an ID cannot climb out of its folder.
    writeFileAtomically(data / "a/b.desktop", "[Desktop Entry]\nName=Outside\n");
    writeFileAtomically(data / "system/x.desktop", "[Desktop Entry]\nName=Not a path\n");

    const DesktopEntryLookup lookup({data.path() + "/user", data.path() + "/system"});
    EXPECT_EQ(lookup.applicationName("org.acme.Player"), "My Player");
    EXPECT_EQ(lookup.applicationName("org.acme.Editor"), "Acme Editor");
    EXPECT_EQ(lookup.applicationName("org.acme.Gone"), std::nullopt);  // removed by the user
    EXPECT_EQ(lookup.applicationName("org.acme.Linked"), "Linked");
    EXPECT_EQ(lookup.applicationName("org.acme.Missing"), std::nullopt);
    EXPECT_EQ(lookup.applicationName("../a/b"), std::nullopt);
    EXPECT_EQ(lookup.applicationName(""), std::nullopt);
    // The length is given explicitly because a plain literal would end at the NUL, and the ID
    // would be just x.
    EXPECT_EQ(lookup.applicationName(std::string_view("x\0y", 3)), std::nullopt);
}

TEST(DesktopEntryLookup, AnEntryThatIsNoRegularFileHidesTheOthersWithoutBlocking) {
    TemporaryFolder data;
    // Made by hand because mkfifo does not create missing folders, as writeFileAtomically does.
    ASSERT_EQ(::mkdir((data / "user").c_str(), 0700), 0);
    // A FIFO with no writer would block an ordinary open for ever.
    ASSERT_EQ(::mkfifo((data / "user/org.acme.Pipe.desktop").c_str(), 0600), 0);
    ASSERT_EQ(::mkdir((data / "user/org.acme.Folder.desktop").c_str(), 0700), 0);
    // The link leads to a device that never ends, so reading it to the end would not return.
    ASSERT_EQ(::symlink("/dev/zero", (data / "user/org.acme.Device.desktop").c_str()), 0);
    for (const char* name : {"Pipe", "Folder", "Device"}) {
        // Each name also has a good entry in the system folder. A lookup that skipped the odd file
        // as if it were missing would find Shadowed.
        writeFileAtomically(data / ("system/org.acme." + std::string(name) + ".desktop"),
                            "[Desktop Entry]\nName=Shadowed\n");
    }
    const DesktopEntryLookup lookup({data.path() + "/user", data.path() + "/system"});
    EXPECT_EQ(lookup.applicationName("org.acme.Pipe"), std::nullopt);
    EXPECT_EQ(lookup.applicationName("org.acme.Folder"), std::nullopt);
    EXPECT_EQ(lookup.applicationName("org.acme.Device"), std::nullopt);
}

TEST(DesktopEntryLookup, TakesNameOnlyFromTheMainGroup) {
    struct Case {
        std::string_view text;
        std::optional<std::string> name;
    };
    // The rows cover line endings, translated names, other groups, repeated keys and escapes.
    // Name[de] is a key of its own and not taken for Name, the first of two names wins, and an
    // empty name counts as none.
    const std::vector<Case> cases = {
        {"[Desktop Entry]\nName=Files\n", "Files"},
        {"# comment\n[Desktop Entry]\r\nName[de]=Dateien\r\nName=Files\r\n", "Files"},
        {"[Desktop Action new]\nName=New Window\n[Desktop Entry]\nExec=x\n", std::nullopt},
        {"[Desktop Entry]\nName=First\nName=Second\n", "First"},
        {"[Desktop Entry]\nName=\n", std::nullopt},
        {"[Desktop Entry]\nName=Tab\\there\\\\\n", "Tab\there\\"},
        {"Name=Outside\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& row : cases) {
        EXPECT_EQ(DesktopEntryLookup::nameFromDesktopEntry(row.text), row.name) << row.text;
    }
}

}  // namespace
}  // namespace velmora
