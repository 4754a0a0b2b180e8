/*
 * Checks how the catalogue ties launch jobs and running processes to an installed app. The job
 * tests write property lists below a fixture root and ask for a verdict on each; the instance
 * tests pass hand-made process records or fill the fixture's process list. The last two tests use
 * the real process list instead: they start a child, look it up, and kill and reap it before
 * asserting on what was found. Lookups of known folders and notes depend on the identifier alone.
 */
#include "catalogue/launch_items.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "support/catalogue_fixture.hpp"

namespace velmora {
namespace {

using testing::CatalogueFixture;
using testing::encodePlist;
using testing::makeLink;
using testing::PlistDictionary;
using testing::PlistFormat;
using testing::writeFile;

TEST(LaunchItemBelongs, JudgesByProgramHelperToolOrAssociatedIdentifiers) {
    CatalogueFixture fixture;
    InstalledApp app;
    app.url = fixture.path("Applications/Tool.app");
    app.link = fixture.path("Links/Tool.app");
    app.bundleID = "com.maker.tool";
    // Names are handed over in lower case, so the helper tool `Tool` matches `tool` only if its
    // file name is lowercased first.
    const LowercaseNames names{"tool", "tool maker"};
    const std::string helpers = fixture.path("Library/PrivilegedHelperTools/");
    struct Case {
        const char* what;
        PlistDictionary job;
        bool belongs;
    };
    // The bundle path must be followed by a slash: `Tool.apps/Contents/...` starts with the same
    // characters as `Tool.app` but is another bundle. A usable program path comes first, then the
    // first argument, and the associated identifiers decide only when neither gives a path. A
    // program in the helper tools folder is judged by its file name, so the matching identifier
    // beside `com.other.helper` does not help it.
    const std::vector<Case> cases = {
        {"program inside the bundle", {{"Program", app.url + "/Contents/MacOS/Tool"}}, true},
        {"program in a sibling bundle", {{"Program", app.url + "s/Contents/MacOS/Tool"}}, false},
        {"program is the bundle path itself", {{"Program", app.url}}, false},
        {"first argument inside the bundle",
         {{"ProgramArguments", std::vector<std::string>{app.url + "/Contents/MacOS/Tool", "-x"}}},
         true},
        {"program through the link", {{"Program", *app.link + "/Contents/MacOS/Tool"}}, true},
        {"helper tool named after the app", {{"Program", helpers + "Tool"}}, true},
        {"helper tool with another name, even with the identifier",
         {{"Program", helpers + "com.other.helper"},
          {"AssociatedBundleIdentifiers", std::vector<std::string>{"com.maker.tool"}}},
         false},
        {"empty arguments, associated identifier",
         {{"ProgramArguments", std::vector<std::string>{}},
          {"AssociatedBundleIdentifiers", std::vector<std::string>{"com.maker.tool"}}},
         true},
        {"associated identifier in another case",
         {{"AssociatedBundleIdentifiers", std::vector<std::string>{"COM.MAKER.TOOL"}}},
         false},
        {"program of another type falls back to the arguments",
         {{"Program", std::int64_t{1}},
          {"ProgramArguments", std::vector<std::string>{app.url + "/Contents/x"}}},
         true},
        {"unrelated program", {{"Program", std::string("/usr/bin/true")}}, false},
    };
    // The counter runs on across both formats, so the 11 cases give 22 separate files, `0.plist`
    // to `21.plist`.
    int index = 0;
    for (const Case& c : cases) {
        for (PlistFormat format : {PlistFormat::xml, PlistFormat::binary}) {
            const std::string path = fixture.path("jobs/" + std::to_string(index++) + ".plist");
            writeFile(path, encodePlist(c.job, format));
            EXPECT_EQ(AppCatalog::launchItemBelongs(fixture.environment(), path, app, names),
                      c.belongs)
                << c.what;
        }
    }
}

// Contents that yield no dictionary must give false. The array and the bare line both contain a
// program path inside the bundle, so a plain text search would accept them wrongly.
TEST(LaunchItemBelongs, UnreadableOrArrayToppedJobsBelongToNobody) {
    CatalogueFixture fixture;
    InstalledApp app;
    app.url = fixture.path("Applications/Tool.app");
    app.bundleID = "com.maker.tool";
    const std::string program = app.url + "/Contents/MacOS/Tool";
    const std::string cases[] = {
        "<plist><array><string>" + program + "</string></array></plist>",
        "Program = " + program,
        "",
    };
    int index = 0;
    for (const std::string& contents : cases) {
        const std::string path = fixture.path("jobs/" + std::to_string(index++) + ".plist");
        writeFile(path, contents);
        EXPECT_FALSE(AppCatalog::launchItemBelongs(fixture.environment(), path, app, {}))
            << contents;
    }
    EXPECT_FALSE(
        AppCatalog::launchItemBelongs(fixture.environment(), fixture.path("none.plist"), app, {}));
}

// The identifier is compared with its case: `com.apple.dt.Xcode` has five folders,
// `com.apple.dt.xcode` has none.
TEST(KnownFolders, OnlyTheExactIdentifiersHaveFoldersAndNotes) {
    EXPECT_EQ(AppCatalog::knownFolders(std::string("com.apple.dt.Xcode")).size(), 5u);
    const auto android = AppCatalog::knownFolders(std::string("com.google.android.studio"));
    ASSERT_EQ(android.size(), 3u);
    // The path still starts with a tilde here, so whoever uses the table has to expand it to the
    // home folder.
    EXPECT_EQ(android[1].path, "~/.android");
    EXPECT_TRUE(android[1].optional);
    EXPECT_FALSE(AppCatalog::knownFolders(std::string("com.apple.dt.xcode")).size());
    EXPECT_TRUE(AppCatalog::knownFolders(std::nullopt).empty());

    InstalledApp app;
    app.bundleID = "com.apple.dt.Xcode";
    EXPECT_EQ(AppCatalog::sharedNote(app),
              "The simulators Xcode downloaded are kept by macOS. Remove them in Xcode > Settings "
              "> Components before uninstalling Xcode.");
    app.bundleID = "com.google.android.studio";
    EXPECT_EQ(AppCatalog::sharedNote(app),
              "The Android SDK and emulators are unchecked because other tools, like Flutter, "
              "may use them.");
    app.bundleID = "COM.APPLE.DT.XCODE";
    EXPECT_FALSE(AppCatalog::sharedNote(app).has_value());
    app.bundleID.reset();
    EXPECT_FALSE(AppCatalog::sharedNote(app).has_value());
}

TEST(IsInstance, MatchesTheBundleItsLinkOrTheIdentifierButNeverThisProgram) {
    CatalogueFixture fixture;
    const auto environment = fixture.environment();
    InstalledApp app;
    app.url = "/Volumes/Disk/Tool.app";
    app.link = "/Applications/Tool.app";
    app.bundleID = "com.maker.tool";
    struct Case {
        const char* what;
        RunningApplication running;
        bool instance;
    };
    auto running = [](pid_t pid, std::optional<std::string> bundle, std::optional<std::string> id) {
        RunningApplication application;
        application.processIdentifier = pid;
        application.bundleURL = std::move(bundle);
        application.bundleIdentifier = std::move(id);
        return application;
    };
    // The last row matches by bundle and by identifier and still expects false, so the check for
    // the own process ID must override both. A process without a bundle can match by identifier
    // only, and there the case counts.
    const Case cases[] = {
        {"the bundle", running(50, app.url, std::nullopt), true},
        {"at the link", running(50, *app.link, std::nullopt), true},
        {"helper inside", running(50, app.url + "/Contents/Library/LoginItems/H.app", {}), true},
        {"sibling", running(50, "/Volumes/Disk/Tool.apps", std::nullopt), false},
        {"no bundle, same identifier", running(50, std::nullopt, "com.maker.tool"), true},
        {"no bundle, other case", running(50, std::nullopt, "COM.MAKER.TOOL"), false},
        {"this program", running(environment.ownProcessID, app.url, "com.maker.tool"), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AppCatalog::isInstance(environment, c.running, app), c.instance) << c.what;
    }
}

TEST(RunningInstances, KeepsTheSystemsOrder) {
    CatalogueFixture fixture;
    InstalledApp app;
    app.url = "/Applications/Tool.app";
    // Process 10 belongs to another bundle, so 30, 10, 20 must become 30, 20; sorting by ID would
    // give 20, 30.
    for (pid_t pid : {30, 10, 20}) {
        RunningApplication running;
        running.processIdentifier = pid;
        running.bundleURL = pid == 10 ? "/Applications/Other.app" : app.url;
        fixture.running->running.push_back(running);
    }
    const auto instances = AppCatalog::runningInstances(fixture.environment(), app);
    ASSERT_EQ(instances.size(), 2u);
    EXPECT_EQ(instances[0].processIdentifier, 30);
    EXPECT_EQ(instances[1].processIdentifier, 20);
}

// A real process whose executable lies in a bundle is listed with that bundle and its identifier.
TEST(SystemRunningApplications, FindProcessesByTheirExecutablesBundle) {
    testing::TemporaryFolder folder;
    const std::string bundle = folder.path() + "/Sleeper.app";
    const std::string executable = bundle + "/Contents/MacOS/sleeper";
    writeFile(
        bundle + "/Contents/Info.plist",
        encodePlist({{"CFBundleIdentifier", std::string("com.maker.sleeper")}}, PlistFormat::xml));
    testing::makeFolder(bundle + "/Contents/MacOS");
    // The program is copied, not linked, so that the running executable itself lies inside the
    // bundle.
    std::filesystem::copy_file("/bin/sleep", executable);
    std::filesystem::permissions(executable, std::filesystem::perms::owner_all);
    // The sleep of 30 seconds outlasts the search below, which pauses for at most about two
    // seconds.
    char* const argv[] = {const_cast<char*>("sleeper"), const_cast<char*>("30"), nullptr};
    pid_t child = 0;
    ASSERT_EQ(::posix_spawn(&child, executable.c_str(), nullptr, nullptr, argv, environ), 0);
    std::optional<RunningApplication> found;
    // The child may not have switched to its new program when `posix_spawn` returns, so the list
    // is read again up to 200 times, 10 ms apart. A match on the process ID alone could catch it
    // too early; the executable must match too.
    for (int attempt = 0; attempt < 200 && !found; ++attempt) {
        for (const RunningApplication& running :
             systemRunningApplications()->runningApplications()) {
            if (running.processIdentifier == child && running.executable == executable) {
                found = running;
            }
        }
        if (!found) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    // Asserted only after the kill and the wait, because a failed ASSERT leaves the test at once
    // and would leave the child behind.
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->bundleURL, bundle);
    EXPECT_EQ(found->bundleIdentifier, "com.maker.sleeper");
}

TEST(SystemRunningApplications, TellTheAppImageAProcessWasStartedFrom) {
    testing::TemporaryFolder folder;
    // The expected path is made canonical first, since it is compared with one whose links have
    // been resolved.
    const std::string root = std::filesystem::canonical(folder.path()).string();
    const std::string file = root + "/Tool.AppImage";
    writeFile(file, "x");
    makeLink(file, root + "/tool");
    // The AppImage's start-up code names the file in the environment it passes on.
    std::string variable = "APPIMAGE=" + root + "/tool";
    char* const environment[] = {variable.data(), nullptr};
    // posix_spawn may return before the kernel has set the new program's environment up, so the
    // child echoes one byte through `cat` first: once it is back, the program runs as started.
    int input[2];
    // `input` carries bytes from the test to the child, `output` carries them back; index 0 is the
    // reading end of each.
    int output[2];
    ASSERT_EQ(::pipe(input), 0);
    ASSERT_EQ(::pipe(output), 0);
    // The child gets the pipes as standard input and output and closes the two ends that belong to
    // the test.
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
    ::posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    ::posix_spawn_file_actions_addclose(&actions, input[1]);
    ::posix_spawn_file_actions_addclose(&actions, output[0]);
    char* const argv[] = {const_cast<char*>("cat"), nullptr};
    pid_t child = 0;
    // The result is kept and asserted later, so the file actions and the child's pipe ends are
    // released even if the start failed.
    const int spawned = ::posix_spawn(&child, "/bin/cat", &actions, nullptr, argv, environment);
    ::posix_spawn_file_actions_destroy(&actions);
    ::close(input[0]);
    ::close(output[1]);
    ASSERT_EQ(spawned, 0);
    char echoed = 0;
    ASSERT_EQ(::write(input[1], "x", 1), 1);
    // This read blocks until `cat` has echoed the byte, so one look at the process list is enough
    // and no retry loop is needed.
    ASSERT_EQ(::read(output[0], &echoed, 1), 1);
    std::optional<RunningApplication> found;
    for (const RunningApplication& running : systemRunningApplications()->runningApplications()) {
        if (running.processIdentifier == child) {
            found = running;
        }
    }
    ::close(input[1]);
    ::close(output[0]);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->appImage, file);  // the link resolved
    EXPECT_FALSE(found->flatpakID.has_value());
}

}  // namespace
}  // namespace velmora
