#include "catalogue/flatpak_removal.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "catalogue/app_listing.hpp"
#include "catalogue/app_trash.hpp"
#include "platform/user_account.hpp"
#include "support/catalogue_fixture.hpp"
#include "support/environment_override.hpp"
#include "support/linux_apps.hpp"

namespace velmora {
namespace {

using testing::CatalogueFixture;
using testing::EnvironmentOverride;
using testing::FlatpakSpec;
using testing::itemExistsForTest;
using testing::makeAppImage;
using testing::makeFlatpak;
using testing::writeFile;
using Result = FlatpakRemoval::Result;

// The fake flatpak's runs, each its argument list.
std::vector<std::vector<std::string>> runsIn(const std::string& log) {
    // An empty line closes a run, so lines after the last empty one, from a run still being
    // written, are not returned. A log that does not exist fails to open and gives no runs, which
    // is how tests show that nothing was started.
    std::vector<std::vector<std::string>> runs;
    std::ifstream in(log);
    std::vector<std::string> current;
    for (std::string line; std::getline(in, line);) {
        if (line.empty()) {
            runs.push_back(std::move(current));
            // A moved-from vector has no guaranteed content, so it is emptied before the next run
            // is collected.
            current.clear();
        } else {
            current.push_back(line);
        }
    }
    return runs;
}

// A user and a system Flatpak in a fixture, and the fake flatpak ready to act on them.
class FlatpakRemovalTest : public ::testing::Test {
  protected:
    FlatpakRemovalTest()
        : log_(machine.path("flatpak-runs")),
          logVariable_("VELMORA_FAKE_FLATPAK_LOG", log_),
          mode_("VELMORA_FAKE_FLATPAK_MODE", std::nullopt),
          remove_("VELMORA_FAKE_FLATPAK_REMOVE", std::nullopt),
          ready_("VELMORA_FAKE_FLATPAK_READY", machine.path("flatpak-ready")) {
        userApp = flatpak(makeFlatpak(machine.userFlatpak(), FlatpakSpec("org.gimp.GIMP", "GIMP")),
                          "org.gimp.GIMP", InstalledApp::Kind::userFlatpak);
        systemApp =
            flatpak(makeFlatpak(machine.systemFlatpak(), FlatpakSpec("org.videolan.VLC", "VLC")),
                    "org.videolan.VLC", InstalledApp::Kind::systemFlatpak);
    }

    // Builds the app by hand, without a catalogue scan. The kind selects --user or --system, and
    // the name is simply the id, so failures print something recognisable.
    static InstalledApp flatpak(const std::string& url, const std::string& id,
                                InstalledApp::Kind kind) {
        InstalledApp app;
        app.kind = kind;
        app.url = url;
        app.bundleID = id;
        app.name = id;
        return app;
    }

    // The fake acts as `mode` says; "remove" takes away the deployment of `app`.
    void fakeActs(const char* mode, const InstalledApp* app = nullptr) {
        // The "remove" mode deletes the x86_64 folder under the app's url and not the url itself.
        // That is enough for current/active to stop resolving, which is what the tests look at.
        mode_.set(mode);
        remove_.set(app != nullptr ? std::optional<std::string_view>(app->url + "/x86_64")
                                   : std::nullopt);
    }

    // The limit of 60 seconds is half of the two minutes the waiting modes take, so a run that
    // answers cancelled was stopped and did not finish by itself.
    Result uninstall(const InstalledApp& app, const CancellationFlag* flag = nullptr) const {
        return FlatpakRemoval::uninstall(app, {VELMORA_FAKE_FLATPAK, std::chrono::seconds(60)},
                                         flag);
    }

    std::vector<std::vector<std::string>> runs() const { return runsIn(log_); }

    // Has to be declared before the log path and the overrides: members are initialised in
    // declaration order, and those are built from this fixture's paths. They are also destroyed
    // first.
    CatalogueFixture machine;
    InstalledApp userApp;
    InstalledApp systemApp;

  private:
    // Declared before the override that is initialised from it.
    std::string log_;
    EnvironmentOverride logVariable_;
    EnvironmentOverride mode_;
    EnvironmentOverride remove_;
    EnvironmentOverride ready_;
};

TEST_F(FlatpakRemovalTest, AsksFlatpakForTheAppOfItsInstallation) {
    EXPECT_EQ(
        FlatpakRemoval::uninstallArguments(userApp),
        (std::vector<std::string>{"uninstall", "--noninteractive", "--user", "org.gimp.GIMP"}));
    EXPECT_EQ(FlatpakRemoval::uninstallArguments(systemApp),
              (std::vector<std::string>{"uninstall", "--noninteractive", "--system",
                                        "org.videolan.VLC"}));

    fakeActs("remove", &userApp);
    EXPECT_EQ(uninstall(userApp), Result::uninstalled());
    fakeActs("remove", &systemApp);
    EXPECT_EQ(uninstall(systemApp), Result::uninstalled());
    // The log leaves out the program name, so these are exactly the arguments passed, in order,
    // with one run for each uninstall.
    EXPECT_EQ(runs(), (std::vector<std::vector<std::string>>{
                          {"uninstall", "--noninteractive", "--user", "org.gimp.GIMP"},
                          {"uninstall", "--noninteractive", "--system", "org.videolan.VLC"},
                      }));
    EXPECT_FALSE(itemExistsForTest(userApp.url + "/current/active"));
}

TEST_F(FlatpakRemovalTest, ReportsWhatKeptTheAppInstalled) {
    struct Case {
        const char* mode;
        Result expected;
    };
    // The message is cleaned before it is reported: the "error: " prefix, the indentation and the
    // final carriage return go, while "Warning: " stays. The progress line was redrawn from no
    // figure to 0% to 100%, so only "Uninstalling… 100%" is left. The "succeed" row exits with 0
    // but leaves the app in place, and that counts as a failure.
    const std::vector<Case> cases = {
        {"fail", Result::failed(Result::Reason::flatpakError,
                                "Looking for matches…\n"
                                "Flatpak system operation Uninstall not allowed for user")},
        // Every line it said, as a terminal last showed it, without escapes or blank lines.
        {"refuse", Result::failed(Result::Reason::flatpakError,
                                  "Uninstalling… 100%\n"
                                  "Warning: Could not unmount revokefs-fuse filesystem at "
                                  "/var/tmp/flatpak-cache: device or resource busy\n"
                                  "Failed to uninstall org.videolan.VLC: Flatpak system operation "
                                  "Uninstall not allowed for user\n"
                                  "Ask an administrator to remove it.")},
        {"cancel", Result::cancelled()},
        {"succeed", Result::failed(Result::Reason::stillInstalled)},
    };
    for (const Case& c : cases) {
        fakeActs(c.mode);
        EXPECT_EQ(uninstall(systemApp), c.expected) << c.mode;
        EXPECT_TRUE(itemExistsForTest(systemApp.url + "/current/active")) << c.mode;
    }
    // Four cases, four runs: a failed uninstall is not tried again.
    EXPECT_EQ(runs().size(), cases.size());
}

TEST_F(FlatpakRemovalTest, StopsARunWhenCancelled) {
    fakeActs("hang");
    CancellationFlag flag;
    // Set before the run begins, so the outcome does not depend on timing. The answer must be
    // cancelled and not a timeout.
    flag.cancel();
    EXPECT_EQ(uninstall(userApp, &flag), Result::cancelled());
}

// The threads of this process now.
std::size_t threadCount() {
    // Linux lists one folder for each thread under /proc/self/task, so the number of entries is
    // the number of threads.
    return static_cast<std::size_t>(
        std::distance(std::filesystem::directory_iterator("/proc/self/task"),
                      std::filesystem::directory_iterator()));
}

// The fake's process id once it said it is ready (it ignores or handles SIGTERM from then on);
// 0 when `done` came first.
pid_t readyFake(const std::string& ready, const std::atomic<bool>& done) {
    while (!itemExistsForTest(ready)) {
        if (done) {
            return 0;
        }
        std::this_thread::yield();
    }
    pid_t pid = 0;
    // The file appears by a rename once it is complete, so its existence means that the whole id
    // can be read.
    std::ifstream(ready) >> pid;
    return pid;
}

// The processes of the group that still run: those not ended (an ended one waits, a zombie,
// until whoever inherited it reaps it).
std::size_t livingMembers(pid_t group) {
    std::size_t living = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        // Skips entries that are not processes, and processes that ended between the listing and
        // this read. The name stands in parentheses and may itself contain spaces or parentheses,
        // so the last ")" is the one that closes it: "42 (a) b) S 1 40" leaves "S 1 40", which is
        // state S, parent 1, group 40.
        if (!std::getline(stat, line) || line.rfind(')') == std::string::npos) {
            continue;
        }
        // After the name: state, parent, group.
        std::istringstream fields(line.substr(line.rfind(')') + 1));
        char state = 0;
        pid_t parent = 0;
        pid_t processGroup = 0;
        fields >> state >> parent >> processGroup;
        // Z is a process that has ended but is not yet reaped and X is a dead one; neither can
        // still do anything.
        if (processGroup == group && state != 'Z' && state != 'X') {
            ++living;
        }
    }
    return living;
}

// A stopped run ends flatpak and what it started, however they take SIGTERM, before the answer;
// the answer is what the disk says; no thread is left behind.
TEST_F(FlatpakRemovalTest, AStoppedRunEndsForSureAndSaysWhatTheDiskSays) {
    struct Case {
        const char* mode;
        bool cancel;  // else the run times out
        Result expected;
        bool stillInstalled;
    };
    // In "stubborn" both the program and its helper ignore SIGTERM, so a polite request alone
    // cannot end them. In "late" the app is removed on SIGTERM, so a cancelled run must still
    // answer uninstalled.
    const Case cases[] = {
        {"stubborn", true, Result::cancelled(), true},
        {"stubborn", false, Result::failed(Result::Reason::timedOut), true},
        {"late", true, Result::uninstalled(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + (c.cancel ? " cancelled" : " timed out"));
        // Each case gets an installation of its own, because "late" really deletes its app.
        const InstalledApp app = flatpak(
            makeFlatpak(
                machine.path(std::string("case-") + c.mode + (c.cancel ? "-cancel" : "-timeout")),
                FlatpakSpec("org.gimp.GIMP", "GIMP")),
            "org.gimp.GIMP", InstalledApp::Kind::userFlatpak);
        const std::string ready = machine.path("flatpak-ready");
        // A ready file from the previous case would hand over an old process id and cancel before
        // the new run can take the signal.
        std::filesystem::remove(ready);
        fakeActs(c.mode, &app);
        // Counted before the helper thread starts; that thread is joined before the second count,
        // so both numbers cover the same threads.
        const std::size_t threadsBefore = threadCount();
        CancellationFlag flag;
        // Written by the helper thread and read only after the join, which orders the two
        // accesses. The done flag is shared while both threads run, so it has to be atomic.
        pid_t fake = 0;
        std::atomic<bool> done = false;
        // Also runs when the case does not cancel, because the process id is needed for the check
        // on surviving processes.
        std::thread canceller([&] {
            fake = readyFake(ready, done);
            if (c.cancel) {
                flag.cancel();
            }
        });
        // Cancelled runs would wait a minute; timed-out ones get a short deadline.
        const FlatpakRemoval::Runner runner{
            VELMORA_FAKE_FLATPAK,
            c.cancel ? std::chrono::milliseconds(60000) : std::chrono::milliseconds(2000),
            std::chrono::milliseconds(100)};
        const Result result = FlatpakRemoval::uninstall(app, runner, &flag);
        done = true;
        canceller.join();
        ASSERT_NE(fake, 0);
        EXPECT_EQ(result, c.expected);
        EXPECT_EQ(itemExistsForTest(app.url + "/current/active"), c.stillInstalled);
        EXPECT_EQ(livingMembers(fake), 0U) << fake;
        EXPECT_EQ(threadCount(), threadsBefore);
    }
}

TEST_F(FlatpakRemovalTest, RunsNothingWithoutFlatpakOrForAnythingElse) {
    fakeActs("remove", &userApp);
    EXPECT_EQ(FlatpakRemoval::uninstall(userApp, {}), Result::failed(Result::Reason::unavailable));
    EXPECT_EQ(FlatpakRemoval::uninstall(userApp, {"/nonexistent/flatpak"}),
              Result::failed(Result::Reason::unavailable));

    InstalledApp appImage = userApp;
    appImage.kind = InstalledApp::Kind::appImage;
    InstalledApp badID = userApp;
    // An id that begins with a dash would be read by flatpak as an option, here one that switches
    // the installation, so it must produce no arguments at all.
    badID.bundleID = "--system";
    InstalledApp noID = userApp;
    noID.bundleID.reset();
    for (const InstalledApp& app : {appImage, badID, noID}) {
        EXPECT_TRUE(FlatpakRemoval::uninstallArguments(app).empty());
        EXPECT_EQ(uninstall(app), Result::failed(Result::Reason::invalid));
    }
    EXPECT_TRUE(runs().empty());
    EXPECT_TRUE(itemExistsForTest(userApp.url + "/current/active"));
}

TEST_F(FlatpakRemovalTest, RunsInTheBackground) {
    fakeActs("remove", &userApp);
    // The null flag means that this run cannot be cancelled; get() waits for the result.
    auto future = FlatpakRemoval::uninstallInBackground(
        userApp, {VELMORA_FAKE_FLATPAK, std::chrono::seconds(60)}, nullptr);
    EXPECT_EQ(future.get(), Result::uninstalled());
}

// Uninstalls through the real catalogue and the real Trash, as the uninstaller does.
class EndToEnd : public FlatpakRemovalTest {
  protected:
    // Points the Trash at the fixture's home under the current user and group ids, so files land
    // in the folder that trashFiles() names.
    CatalogueEnvironment environment() const {
        CatalogueEnvironment environment = machine.environment();
        environment.trash =
            TrashOwner::forAccount(UserAccount{machine.home(), "tester", ::getuid()}, ::getgid(),
                                   environment.dataFolder().c_str());
        return environment;
    }

    std::string trashFiles() const { return machine.home() + "/.local/share/Trash/files/"; }

    // Returns a reference into the given list, so the list has to outlive it and stay unchanged.
    static const InstalledApp& named(const std::vector<InstalledApp>& apps, std::string_view name) {
        const auto found = std::find_if(apps.begin(), apps.end(),
                                        [&](const InstalledApp& app) { return app.name == name; });
        EXPECT_NE(found, apps.end()) << name;
        return *found;
    }
};

TEST_F(EndToEnd, AnAppImageAndItsLeftoversGoToTheTrash) {
    const std::string home = machine.home();
    const std::string file = makeAppImage(home + "/Applications/Obsidian-1.5.3.AppImage", 20000);
    writeFile(home + "/.config/obsidian/obsidian.json", std::string(3000, 'x'));
    writeFile(home + "/.local/share/applications/obsidian.desktop",
              "[Desktop Entry]\nName=Obsidian\nExec=" + file + "\n");

    const std::vector<InstalledApp> apps = AppCatalog::installedApps(environment(), {});
    const InstalledApp& app = named(apps, "Obsidian");
    // The two leftovers are the .config/obsidian folder and the menu entry whose Exec line starts
    // the AppImage.
    ASSERT_EQ(app.leftovers.size(), 2U);
    const AppCatalog::Outcome outcome =
        AppCatalog::moveToTrash(environment(), app, true, app.leftovers);
    EXPECT_TRUE(outcome.failed.empty());
    // The AppImage itself, asked for by the true argument, plus its two leftovers. That is also
    // why the freed size equals the app's whole total.
    EXPECT_EQ(outcome.moved.size(), 3U);
    EXPECT_EQ(outcome.freed, app.total());
    EXPECT_FALSE(itemExistsForTest(file));
    EXPECT_TRUE(itemExistsForTest(trashFiles() + "Obsidian-1.5.3.AppImage"));
    EXPECT_TRUE(itemExistsForTest(trashFiles() + "obsidian"));
    EXPECT_TRUE(itemExistsForTest(trashFiles() + "obsidian.desktop"));

    const AppCatalog::EraseSummary erased =
        AppCatalog::eraseForGood(environment(), outcome.inTrash);
    // Erasing works from the list of places the move returned, and it has to account for the same
    // number of bytes.
    EXPECT_EQ(erased.erased, outcome.freed);
    EXPECT_FALSE(itemExistsForTest(trashFiles() + "Obsidian-1.5.3.AppImage"));
    // Exactly one app fewer: the fixture's other apps are still found.
    EXPECT_TRUE(AppCatalog::installedApps(environment(), {}).size() == apps.size() - 1);
}

TEST_F(EndToEnd, AFlatpakIsUninstalledByFlatpakAndOnlyItsLeftoversGoToTheTrash) {
    const std::string home = machine.home();
    writeFile(home + "/.var/app/org.gimp.GIMP/config/gimprc", std::string(5000, 'x'));
    writeFile(home + "/.config/GIMP/2.10/sessionrc", "x");

    const std::vector<InstalledApp> apps = AppCatalog::installedApps(environment(), {});
    const InstalledApp& gimp = named(apps, "GIMP");
    // The app's data under .var/app and its .config/GIMP folder.
    ASSERT_EQ(gimp.leftovers.size(), 2U);

    // flatpak refuses: nothing moves.
    fakeActs("fail");
    EXPECT_EQ(uninstall(gimp).kind, Result::Kind::failed);
    EXPECT_TRUE(itemExistsForTest(home + "/.var/app/org.gimp.GIMP"));

    fakeActs("remove", &gimp);
    ASSERT_EQ(uninstall(gimp), Result::uninstalled());
    const AppCatalog::Outcome outcome =
        AppCatalog::moveToTrash(environment(), gimp, false, gimp.leftovers);
    EXPECT_TRUE(outcome.failed.empty());
    EXPECT_EQ(outcome.moved.size(), 2U);
    // The false argument leaves the app out of the move because flatpak has already removed it, so
    // the freed size is the total without the app's own size.
    EXPECT_EQ(outcome.freed, gimp.total() - gimp.size);
    EXPECT_TRUE(itemExistsForTest(trashFiles() + "org.gimp.GIMP"));
    EXPECT_TRUE(itemExistsForTest(trashFiles() + "GIMP"));
    EXPECT_EQ(outcome.inTrash.size(), 2U);  // the app itself is gone, not in the Trash
    // One refused run and one that worked; moving the leftovers started no further run.
    EXPECT_EQ(runs().size(), 2U);
    const std::vector<InstalledApp> after = AppCatalog::installedApps(environment(), {});
    EXPECT_TRUE(std::none_of(after.begin(), after.end(),
                             [](const InstalledApp& app) { return app.name == "GIMP"; }));
}

}  // namespace
}  // namespace velmora
