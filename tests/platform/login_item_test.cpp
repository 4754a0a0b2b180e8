/*
 * Checks the autostart entry that starts the program at login: how its command is quoted, which
 * executable it names, and when it is written, followed, left alone or removed. A LoginItem is
 * built from a folder, a name and an executable, and its state is the file at entryPath, so the
 * tests write that file directly and then ask for the status. registerItem replaces what a user
 * switched off, while followThisProgram may only update an entry that is on and unedited. Most
 * tests use a temporary folder of their own, so no real autostart folder is touched.
 */
#include "platform/login_item.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <optional>
#include <utility>

#include "platform/atomic_file.hpp"
#include "platform/child_process.hpp"
#include "platform/desktop_entry.hpp"
#include "support/environment_override.hpp"
#include "support/files.hpp"
#include "support/hostile_places.hpp"
#include "support/temporary_folder.hpp"

namespace velmora {
namespace {

using testing::TemporaryFolder;

// Points XDG_CONFIG_HOME at a fresh folder for the test and puts the old value back after it.
class ConfigHomeOverride {
  public:
    ConfigHomeOverride() = default;

    std::string autostart() const { return folder_ / "autostart"; }

  private:
    // Must stay declared before configHome_, whose initialiser reads its path. Members are
    // destroyed in reverse, so the variable is dealt with before the folder goes.
    TemporaryFolder folder_;
    testing::EnvironmentOverride configHome_{"XDG_CONFIG_HOME", folder_.path()};
};

TEST(LoginItem, ExecQuotesEveryReservedCharacter) {
    struct Case {
        std::string_view path;
        std::string_view exec;  // as written in the file
    };
    // Two layers of escaping add up. Quoting puts a backslash before a quote, dollar, backtick or
    // backslash, and the file's string escaping then doubles each backslash: one backslash in the
    // path becomes two, then four. A percent sign is doubled so that it is not read as a field
    // code, and a newline becomes a backslash and an n.
    const std::vector<Case> cases = {
        {"/usr/bin/velmora", R"("/usr/bin/velmora")"},
        {"/home/ann/My Apps/velmora", R"("/home/ann/My Apps/velmora")"},
        {"/opt/100%/velmora", R"("/opt/100%%/velmora")"},
        {"/opt/%u/velmora", R"("/opt/%%u/velmora")"},
        {"/opt/a\"b/velmora", R"("/opt/a\\"b/velmora")"},
        {"/opt/$HOME/`x`/velmora", R"("/opt/\\$HOME/\\`x\\`/velmora")"},
        {"/opt/back\\slash/velmora", R"("/opt/back\\\\slash/velmora")"},
        {"/opt/new\nline/velmora", R"("/opt/new\nline/velmora")"},
        {"/opt/it's;a|b&c/velmora", R"("/opt/it's;a|b&c/velmora")"},
    };
    for (const auto& row : cases) {
        EXPECT_EQ(detail::execArgument(row.path), row.exec) << row.path;
    }
}

TEST(LoginItem, RegisterWritesAnEntryThatRunsUsWithTheAutostartArgument) {
    const ConfigHomeOverride config;
    // The override has to be in place before this call, as the entry is expected below the
    // temporary XDG_CONFIG_HOME.
    const LoginItem item = LoginItem::forThisProgram();
    EXPECT_EQ(item.entryPath(), config.autostart() + "/velmora.desktop");
    EXPECT_EQ(item.status(), LoginItemStatus::notRegistered);

    ASSERT_TRUE(item.registerItem());
    EXPECT_EQ(item.status(), LoginItemStatus::enabled);
    const std::optional<std::string> contents = readSmallFile(item.entryPath(), 65536);
    ASSERT_TRUE(contents);
    // On Linux this link names the running executable, here the test program itself.
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::optional<DesktopEntry> entry = DesktopEntry::parse(*contents);
    ASSERT_TRUE(entry);
    ASSERT_TRUE(entry->isWellFormed());
    // The expected command goes through loginExecutable too, because the machine running the test
    // may have an installed copy, which would then be the one named.
    EXPECT_EQ(
        entry->rawValue("Exec"),
        detail::execArgument(detail::loginExecutable(self, installedProgram())) + " --autostart");

    // Registering again replaces the entry; unregistering twice is no failure.
    EXPECT_TRUE(item.registerItem());
    EXPECT_TRUE(item.unregister());
    EXPECT_EQ(item.status(), LoginItemStatus::notRegistered);
    EXPECT_TRUE(item.unregister());
}

TEST(LoginItem, RunsTheInstalledProgramWhereThereIsOne) {
    testing::TemporaryFolder folder;
    const std::string installed = folder / "velmora";
    const std::string own = "/home/ann/src/velmora/build/release/bin/velmora";
    EXPECT_EQ(detail::loginExecutable(own, installed), own);  // not installed
    ASSERT_TRUE(writeFileAtomically(installed, "#!/bin/sh\n"));
    EXPECT_EQ(detail::loginExecutable(own, installed), own);  // not a program
    // Only the owner's execute permission changes between the check above and the one below, so
    // that bit alone moves the choice from the running program to the installed one.
    std::filesystem::permissions(installed, std::filesystem::perms::owner_exec,
                                 std::filesystem::perm_options::add);
    EXPECT_EQ(detail::loginExecutable(own, installed), installed);
    // A path that is not absolute is not taken as an installed program; the running one is used.
    EXPECT_EQ(detail::loginExecutable(own, "relative/velmora"), own);
    EXPECT_TRUE(installedProgram().starts_with('/'));
    EXPECT_TRUE(installedProgram().ends_with("/bin/velmora"));
}

TEST(LoginItem, AnEntryThatIsOnFollowsTheProgramInUse) {
    TemporaryFolder folder;
    const std::string autostart = folder / "autostart";
    // Both items share a folder and a name and hence one entry file; they differ only in the
    // executable they would write.
    const LoginItem fromBuild(autostart, "velmora", "/home/ann/src/velmora/build/bin/velmora");
    const LoginItem installed(autostart, "velmora", "/usr/local/bin/velmora");
    // Reads the entry back and returns the program, the first word of its command. Nothing is
    // checked before it is dereferenced, so call it only once an entry has been written.
    const auto exec = [&] {
        const auto entry = DesktopEntry::parse(*readSmallFile(installed.entryPath(), 65536));
        return execArguments(*entry->string("Exec"))->front();
    };

    // Off: nothing is written.
    EXPECT_FALSE(installed.followThisProgram());
    EXPECT_EQ(installed.status(), LoginItemStatus::notRegistered);

    // On, and written by a run from the build folder: the installed program takes it over.
    ASSERT_TRUE(fromBuild.registerItem());
    EXPECT_TRUE(installed.followThisProgram());
    EXPECT_EQ(exec(), "/usr/local/bin/velmora");
    EXPECT_EQ(installed.status(), LoginItemStatus::enabled);
    // Already its own: left alone.
    EXPECT_FALSE(installed.followThisProgram());

    // Turned off by the desktop (hidden): stays off.
    ASSERT_TRUE(writeFileAtomically(installed.entryPath(),
                                    "[Desktop Entry]\nType=Application\nName=Velmora\n"
                                    "Exec=/elsewhere/velmora --autostart\nHidden=true\n"));
    EXPECT_FALSE(installed.followThisProgram());
    EXPECT_EQ(installed.status(), LoginItemStatus::notRegistered);
}

// What the user did to an entry stays: only an entry exactly as the program writes it follows
// the program's place.
TEST(LoginItem, AnEntryTheUserTurnedOffOrEditedIsLeftAsItIs) {
    // The program's own text for another location. Without an edit it would be followed, so each
    // case that starts from it differs only by the line added.
    const std::string written = detail::autostartEntry("/home/ann/src/velmora/build/bin/velmora");
    const auto appended = [&](std::string_view line) { return written + std::string(line); };
    struct Case {
        const char* what;
        std::string contents;
    };
    // Two of the commands still contain the build path and the autostart argument, so finding
    // those in Exec is not enough to claim an entry. The last case shows that even a comment,
    // which changes nothing at login, makes the entry the user's.
    const Case cases[] = {
        {"switched off by GNOME", appended("X-GNOME-Autostart-enabled=false\n")},
        {"hidden", appended("Hidden=true\n")},
        {"a key of the user's own", appended("X-GNOME-Autostart-Delay=30\n")},
        {"the user's own command",
         "[Desktop Entry]\nType=Application\nName=Velmora\n"
         "Exec=env QT_SCALE_FACTOR=2 /home/ann/src/velmora/build/bin/velmora --autostart\n"
         "Icon=velmora\nTerminal=false\n"},
        {"a delayed start",
         "[Desktop Entry]\nType=Application\nName=Velmora\n"
         "Exec=sh -c \"sleep 20; exec /home/ann/src/velmora/build/bin/velmora --autostart\"\n"
         "Icon=velmora\nTerminal=false\n"},
        {"a comment", "# mine\n" + written},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TemporaryFolder folder;
        const LoginItem installed(folder / "autostart", "velmora", "/usr/local/bin/velmora");
        ASSERT_TRUE(writeFileAtomically(installed.entryPath(), c.contents));
        EXPECT_FALSE(installed.followThisProgram());
        // Compares the whole text, so rewriting the entry with the same meaning would fail as
        // well.
        EXPECT_EQ(readSmallFile(installed.entryPath(), 65536), c.contents);
    }
    // Left alone, the program's own entry follows it.
    const TemporaryFolder folder;
    // The counterpart to the cases above: the same text without an edit is rewritten, which shows
    // that the edits were what held it back.
    const LoginItem installed(folder / "autostart", "velmora", "/usr/local/bin/velmora");
    ASSERT_TRUE(writeFileAtomically(installed.entryPath(), written));
    EXPECT_TRUE(installed.followThisProgram());
    EXPECT_EQ(readSmallFile(installed.entryPath(), 65536),
              detail::autostartEntry("/usr/local/bin/velmora"));
}

// Whatever is at the entry's place, nothing waits, reads without end or writes where another
// account keeps its files.
TEST(LoginItem, AHostileEntryIsNeitherWaitedOnNorWrittenThrough) {
    using testing::HostilePlace;
    // An unedited entry for another program, just the kind that followThisProgram takes over
    // elsewhere. Its content gives no reason to refuse, so the place it lies in has to.
    const std::string theirs = detail::autostartEntry("/usr/bin/theirs");
    // Whether an explicit "Open at login" may still write the entry: over a FIFO, yes.
    const std::pair<HostilePlace, bool> cases[] = {
        {HostilePlace::fifo, true},
        {HostilePlace::linkToDevZero, false},
        {HostilePlace::folderLinkedIntoAnAccount, false},
    };
    for (const auto& [place, registers] : cases) {
        SCOPED_TRACE(testing::describe(place));
        const TemporaryFolder folder;
        const std::string autostart = folder / "autostart";
        const std::string elsewhere = folder / "theirs";
        // For the other two places the && stops before makeForeignFolder is called. Here the entry
        // is put in first, so that the checks at the end of the loop have known contents to
        // compare with.
        if (place == HostilePlace::folderLinkedIntoAnAccount &&
            testing::makeForeignFolder(elsewhere)) {
            testing::writeFile(elsewhere + "/velmora.desktop", theirs);
        }
        // GTEST_SKIP leaves the whole test, not just this pass. The case that needs root therefore
        // stands last in the list, after the two that can run without it.
        if (!testing::makeHostilePlace(place, autostart, "velmora.desktop", elsewhere)) {
            GTEST_SKIP() << "needs root to make a folder of another account";
        }
        const LoginItem item(autostart, "velmora", "/usr/local/bin/velmora");
        // The calls that must leave the place alone come first: a successful registerItem replaces
        // the FIFO, and after that they would no longer meet it.
        EXPECT_EQ(item.status(), LoginItemStatus::notRegistered);
        EXPECT_FALSE(item.followThisProgram());
        EXPECT_EQ(item.registerItem(), registers);
        // Removing is judged apart from writing: the link to /dev/zero can be taken away although
        // no entry may be written over it, while the folder linked into another account refuses
        // both.
        EXPECT_EQ(item.unregister(), place != HostilePlace::folderLinkedIntoAnAccount);
        if (std::filesystem::exists(elsewhere)) {
            EXPECT_EQ(readSmallFile(elsewhere + "/velmora.desktop", 65536), theirs);
            // One item means the entry alone. A temporary file left beside it by an attempted
            // write would make two.
            EXPECT_EQ(std::distance(std::filesystem::directory_iterator(elsewhere),
                                    std::filesystem::directory_iterator()),
                      1);
        }
    }
}

TEST(LoginItem, EntryWithSpacesAndPercentPassesTheValidator) {
    const TemporaryFolder folder;
    // Puts a space, a percent sign and double quotes into one path, so the escaping rules have to
    // work together. Registration is asserted before the skip and so is tested even without the
    // validator.
    const LoginItem item(folder / "autostart", "velmora", "/opt/My Apps/100% \"new\"/velmora");
    ASSERT_TRUE(item.registerItem());
    if (!std::filesystem::exists("/usr/bin/desktop-file-validate")) {
        GTEST_SKIP() << "desktop-file-validate is not installed";
    }
    const ChildProcessOutcome outcome = runChildProcess(
        {"/usr/bin/desktop-file-validate", item.entryPath()}, "", std::chrono::seconds(30));
    EXPECT_EQ(outcome.kind, ChildProcessOutcome::Kind::exited);
    EXPECT_EQ(outcome.code, 0);
}

TEST(LoginItem, StatusReadsWhatIsOnDisk) {
    struct Case {
        std::string_view name;
        std::string_view contents;
        LoginItemStatus status;
    };
    // Hidden counts only inside the Desktop Entry group, which has to be the first group in the
    // file. Exec is not needed for an entry to be enabled, as the "not hidden" row shows, but one
    // unreadable line makes the whole file count as not registered. The binary row gives its
    // length because a view made from a plain literal would stop at the zero byte, after 22 bytes;
    // 24 takes in that byte and the x.
    const std::vector<Case> cases = {
        {"plain", "[Desktop Entry]\nType=Application\nExec=velmora --autostart\n",
         LoginItemStatus::enabled},
        {"comments and other groups",
         "# by hand\n\n[Desktop Entry]\nExec=velmora\n[Desktop Action x]\nHidden=true\n",
         LoginItemStatus::enabled},
        {"hidden", "[Desktop Entry]\nExec=velmora\nHidden=true\n", LoginItemStatus::notRegistered},
        {"hidden with spaces", "[Desktop Entry]\nHidden = true \n", LoginItemStatus::notRegistered},
        {"not hidden", "[Desktop Entry]\nHidden=false\n", LoginItemStatus::enabled},
        {"switched off by GNOME",
         "[Desktop Entry]\nExec=velmora\nX-GNOME-Autostart-enabled=false\n",
         LoginItemStatus::notRegistered},
        {"switched on by GNOME", "[Desktop Entry]\nExec=velmora\nX-GNOME-Autostart-enabled=true\n",
         LoginItemStatus::enabled},
        {"empty", "", LoginItemStatus::notRegistered},
        {"no group", "Exec=velmora\n", LoginItemStatus::notRegistered},
        {"other group first", "[Other]\nA=b\n[Desktop Entry]\nExec=velmora\n",
         LoginItemStatus::notRegistered},
        {"garbage line", "[Desktop Entry]\nExec=velmora\nthis is not an entry\n",
         LoginItemStatus::notRegistered},
        {"unclosed group", "[Desktop Entry\nExec=velmora\n", LoginItemStatus::notRegistered},
        {"binary", std::string_view("[Desktop Entry]\nExec=v\0x\n", 24),
         LoginItemStatus::notRegistered},
    };
    for (const auto& row : cases) {
        // A new folder for each row, so no row can pass on what an earlier one left behind.
        const TemporaryFolder folder;
        const LoginItem item(folder / "autostart", "velmora", "/usr/bin/velmora");
        ASSERT_TRUE(writeFileAtomically(item.entryPath(), row.contents));
        EXPECT_EQ(item.status(), row.status) << row.name;
    }
}

TEST(LoginItem, RegisterReplacesAHiddenEntry) {
    const TemporaryFolder folder;
    const LoginItem item(folder / "autostart", "velmora", "/usr/bin/velmora");
    ASSERT_TRUE(writeFileAtomically(item.entryPath(), "[Desktop Entry]\nHidden=true\n"));
    // Registering is an explicit request and so overrides Hidden=true, where followThisProgram
    // would leave the entry off.
    ASSERT_TRUE(item.registerItem());
    EXPECT_EQ(item.status(), LoginItemStatus::enabled);
}

TEST(LoginItem, AnEntryInstalledAsALinkIsCheckedAndWrittenOnItsRealFile) {
    const TemporaryFolder folder;
    const LoginItem item(folder / "autostart", "velmora", "/usr/bin/velmora");
    const std::string real = folder / "dotfiles/velmora.desktop";
    ASSERT_TRUE(writeFileAtomically(real, "[Desktop Entry]\nExec=velmora\nHidden=true\n"));
    // symlink() creates no parent folders, so the autostart folder has to exist before the link is
    // placed in it.
    ASSERT_TRUE(makeFolders(folder / "autostart"));
    ASSERT_EQ(::symlink(real.c_str(), item.entryPath().c_str()), 0);
    EXPECT_EQ(item.status(), LoginItemStatus::notRegistered);
    ASSERT_TRUE(item.registerItem());
    EXPECT_EQ(item.status(), LoginItemStatus::enabled);
    struct stat info {};
    // lstat looks at the link itself, where stat would report the file behind it. This catches a
    // write that renames a new file over the link: the status would still be enabled, but the
    // user's real file would no longer be the one in use.
    ASSERT_EQ(::lstat(item.entryPath().c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    EXPECT_EQ(readSmallFile(real, 4096), detail::autostartEntry("/usr/bin/velmora"));
}

TEST(LoginItem, FailuresAreReported) {
    const TemporaryFolder folder;
    // No executable to run: nothing is written.
    const LoginItem nameless(folder / "autostart", "velmora", "");
    EXPECT_FALSE(nameless.registerItem());
    EXPECT_EQ(nameless.status(), LoginItemStatus::notRegistered);

    // The autostart folder's place is taken by a file.
    ASSERT_TRUE(writeFileAtomically(folder / "blocked", "x"));
    // The entry's path would run through a regular file, so it can be neither created nor read.
    // The status is then plainly not registered, with no separate error state.
    const LoginItem blocked(folder / "blocked", "velmora", "/usr/bin/velmora");
    EXPECT_FALSE(blocked.registerItem());
    EXPECT_EQ(blocked.status(), LoginItemStatus::notRegistered);
}

}  // namespace
}  // namespace velmora
