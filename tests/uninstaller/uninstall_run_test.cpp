// One uninstall over the real catalogue, Trash and ports, on a machine in a temporary folder.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QTimer>
#include <QUrl>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "catalogue/app_listing.hpp"
#include "model/app_model.hpp"
#include "model/home_environment.hpp"
#include "model/model_fixture.hpp"
#include "model/scan_figures.hpp"
#include "support/catalogue_fixture.hpp"
#include "support/environment_override.hpp"
#include "support/linux_apps.hpp"
#include "tests/uninstaller/fake_uninstall_world.hpp"
#include "uninstaller/system_uninstall_ports.hpp"

namespace velmora {
namespace {

using namespace velmora::testing;
namespace fs = std::filesystem;

constexpr std::size_t mebibyte = 1024 * 1024;

// The Path= of every .trashinfo in the trash, by the name of its entry in files/.
std::map<std::string, std::string> trashInfoPaths(const std::string& trash) {
    std::map<std::string, std::string> paths;
    // The iterator throws when the info folder does not exist, so this is to be called only after
    // something has been trashed.
    for (const fs::directory_entry& entry : fs::directory_iterator(trash + "/info")) {
        std::ifstream file(entry.path());
        std::string line;
        while (std::getline(file, line)) {
            // The prefix is five characters long, hence substr(5) below. The key drops the last
            // extension: "Foo.app.trashinfo" becomes "Foo.app", which is the entry's name in
            // files/.
            if (line.starts_with("Path=")) {
                // Path= is percent-encoded.
                paths[entry.path().stem().string()] =
                    QUrl::fromPercentEncoding(QByteArray::fromStdString(line.substr(5)))
                        .toStdString();
            }
        }
    }
    return paths;
}

// Runs the Qt event loop until the condition holds. Each round blocks until an event arrives and
// there is no time limit, so the condition must be one that a coming event can make true.
void waitUntil(const std::function<bool()>& condition) {
    while (!condition()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

// Follows a bundle through the whole course: listing, moving to the Trash, a change made in the
// Trash behind the session's back, and erasing. The last part shows that erasing goes by what the
// session moved and not by what now lies at the path.
TEST(UninstallRun, MovesTheAppItsLinkAndLeftoversThenErasesOnlyWhatCameFromIt) {
    CatalogueFixture machine;
    const std::string home = machine.home();
    const std::string dataHome = machine.path("data");
    const std::string bundle = machine.path("Programs/Foo.app");
    machine.makeBundle(bundle,
                       {{"CFBundleIdentifier", std::string("com.example.foo")},
                        {"CFBundleName", std::string("Foo")}},
                       PlistFormat::xml, mebibyte);
    // The link sits in the home's applications folder while the bundle is elsewhere. The catalogue
    // must name the bundle as the app's url, and the uninstall must take both.
    makeLink(bundle, machine.homeApplications() + "/Foo.app");
    const std::string support = machine.userLibrary() + "/Application Support/Foo";
    const std::string cache = machine.userLibrary() + "/Caches/com.example.foo";
    // One folder carries the app's name and the other its bundle identifier. Their files have
    // different names, which later tells the two folders apart in the Trash.
    writeSizedFile(support + "/state", 4096);
    writeSizedFile(cache + "/blob", 8192);

    CatalogueEnvironment environment = machine.environment();
    // The Trash is tied to the test's data folder and must be set before the environment is copied
    // into the shared pointer below, or the ports would work with another Trash than the one
    // inspected later.
    environment.trash = TrashOwner::forAccount(UserAccount{home, "tester", ::getuid()}, ::getgid(),
                                               dataHome.c_str());
    const auto shared = std::make_shared<const CatalogueEnvironment>(environment);
    const std::vector<InstalledApp> apps = AppCatalog::installedApps(environment, {});
    const auto foo = std::find_if(apps.begin(), apps.end(),
                                  [](const InstalledApp& app) { return app.name == "Foo"; });
    ASSERT_NE(foo, apps.end());
    ASSERT_EQ(foo->url, bundle);
    // An assertion and not an expectation, because both leftovers are indexed further down.
    ASSERT_EQ(foo->leftovers.size(), 2U);
    EXPECT_GE(foo->size, static_cast<std::int64_t>(mebibyte));

    FakeUninstallWorld world;  // only its model: the report
    // The session reports to the fake world's model but gets the system ports, so the moves below
    // happen on the disk.
    auto session = UninstallSession::create(*foo, foo->leftovers, world.model,
                                            systemUninstallPorts(shared, nullptr));
    session->run(true);
    ASSERT_EQ(session->step(), UninstallSession::Step::done);
    EXPECT_TRUE(session->outcome().failed.empty());

    const std::string trash = dataHome + "/Trash";
    // A multiset keeps duplicates, so an item recorded twice in the Trash would make the
    // comparison fail.
    std::multiset<std::string> origins;
    for (const auto& [name, path] : trashInfoPaths(trash)) {
        EXPECT_TRUE(itemExistsForTest(trash + "/files/" + name)) << name;
        origins.insert(path);
    }
    // Four records for an app with two leftovers: the link is not listed as a leftover, yet it is
    // moved together with the bundle.
    EXPECT_EQ(origins, (std::multiset<std::string>{bundle, machine.homeApplications() + "/Foo.app",
                                                   support, cache}));
    for (const std::string& path : {bundle, support, cache}) {
        EXPECT_FALSE(itemExistsForTest(path)) << path;
    }
    // The link is worth nothing to erase: the offer is the bundle and the leftovers.
    EXPECT_EQ(session->erasableBytes(),
              foo->size + foo->leftovers[0].size + foo->leftovers[1].size);

    // The user puts the support folder back, and something else takes the cache's place.
    std::string trashedSupport;
    std::string trashedCache;
    // The trashed folders are recognised by the file they hold, not by their names, so the test
    // does not depend on how the Trash names its entries.
    for (const AppCatalog::TrashedItem& item : session->outcome().inTrash) {
        if (itemExistsForTest(item.url + "/state")) {
            trashedSupport = item.url;
        }
        if (itemExistsForTest(item.url + "/blob")) {
            trashedCache = item.url;
        }
    }
    ASSERT_FALSE(trashedSupport.empty());
    ASSERT_FALSE(trashedCache.empty());
    // The support folder is back at its old path, so its place in the Trash is now empty. Erasing
    // must neither follow it home nor count its size.
    ASSERT_EQ(std::rename(trashedSupport.c_str(), support.c_str()), 0);
    // The replacement has the same path, the same file name and the same 8192 bytes as the trashed
    // cache. Neither name nor size can reveal the exchange, and the erase must still leave it
    // alone.
    fs::remove_all(trashedCache);
    makeFolder(trashedCache);
    writeSizedFile(trashedCache + "/blob", 8192);

    session->eraseForGood();
    // Erasing does not finish inside the call: the step is still erasing here, and the event loop
    // has to run before it becomes done.
    EXPECT_EQ(session->step(), UninstallSession::Step::erasing);
    waitUntil([&] { return session->step() == UninstallSession::Step::done; });
    EXPECT_TRUE(session->didErase());
    // Of the offered bundle, support and cache, just the bundle was still the moved item in its
    // place, so its size alone is counted.
    EXPECT_EQ(session->outcome().erased, foo->size);
    EXPECT_TRUE(itemExistsForTest(support + "/state"));
    EXPECT_TRUE(itemExistsForTest(trashedCache + "/blob"));
    EXPECT_EQ(world.model->volumeRefreshes, 1);

    session->finish();
    ASSERT_EQ(world.model->reports.size(), 1U);
    // The model receives its report from finish(), after the erase, so the report already carries
    // the erased bytes.
    EXPECT_EQ(world.model->reports[0].erased, foo->size);
}

// An AppImage is a single file without a bundle identifier. Its command link and its settings
// folder have to be recognised as its own, while a folder whose name merely begins the same way
// has to stay.
TEST(UninstallRun, APlainAppImageTakesItsCommandLinkAndLeavesANeighbourAlone) {
    CatalogueFixture machine;
    const std::string home = machine.home();
    const std::string dataHome = machine.path("data");
    // The version and the capital letter in the file name are absent from the command and from the
    // settings folder, so matching "skylark" has to look past both.
    const std::string file = makeAppImage(home + "/Applications/Skylark-0.9.2.AppImage", mebibyte);
    const std::string command = home + "/.local/bin/skylark";
    makeLink(file, command);
    const std::string own = home + "/.config/skylark";
    writeSizedFile(own + "/settings", 4096);
    // Shares the prefix "skylark" with the app's own folder. A match by prefix would sweep it
    // away, which the sentinel file would show at the end.
    const std::string neighbour = home + "/.config/skylark-backup";
    writeFile(neighbour + "/sentinel", "keep me");

    CatalogueEnvironment environment = machine.environment();
    environment.trash = TrashOwner::forAccount(UserAccount{home, "tester", ::getuid()}, ::getgid(),
                                               dataHome.c_str());
    const auto shared = std::make_shared<const CatalogueEnvironment>(environment);
    const std::vector<InstalledApp> apps = AppCatalog::installedApps(environment, {});
    // The command link leads to the AppImage, yet it must not become a second app. The reference
    // taken below also needs this one entry to exist.
    ASSERT_EQ(apps.size(), 1U);
    const InstalledApp& skylark = apps[0];
    ASSERT_EQ(skylark.url, file);
    std::set<std::string> listed;
    for (const Leftover& leftover : skylark.leftovers) {
        listed.insert(leftover.url);
    }
    // Compared as sets because the order of leftovers is of no concern here. The neighbour must be
    // absent already at this point, since the session is given this list unchanged.
    EXPECT_EQ(listed, (std::set<std::string>{command, own}));

    FakeUninstallWorld world;
    auto session = UninstallSession::create(skylark, skylark.leftovers, world.model,
                                            systemUninstallPorts(shared, nullptr));
    session->run(true);
    ASSERT_EQ(session->step(), UninstallSession::Step::done);
    EXPECT_TRUE(session->outcome().failed.empty());
    std::multiset<std::string> origins;
    for (const auto& [name, path] : trashInfoPaths(dataHome + "/Trash")) {
        origins.insert(path);
    }
    // The command link is a leftover here, unlike the link in the bundle test, so the records are
    // the file and its two leftovers.
    EXPECT_EQ(origins, (std::multiset<std::string>{file, command, own}));

    session->eraseForGood();
    waitUntil([&] { return session->step() == UninstallSession::Step::done; });
    EXPECT_TRUE(session->didErase());
    std::ifstream sentinel(neighbour + "/sentinel");
    // Reads the content back, so a neighbour that was emptied or rewritten would fail too, not
    // just one that was removed.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(sentinel), {}), "keep me");
    EXPECT_FALSE(itemExistsForTest(command));
    EXPECT_FALSE(itemExistsForTest(file));
    EXPECT_FALSE(itemExistsForTest(own));
    session->finish();
}

// The account's home is a link to its real folder. Whether or not a command link names the
// AppImage, by the home's path or by the real one, the app is one row whose folders and link are
// its own leftovers, and the uninstall leaves none of them behind.
TEST(UninstallRun, AHomeReachedThroughALinkListsTheAppOnceAndTakesEverything) {
    enum class Command { none, throughTheLink, throughTheRealPath };
    // Each case builds its own machine, since the uninstall removes what the case was made of.
    for (const Command command :
         {Command::none, Command::throughTheLink, Command::throughTheRealPath}) {
        // The trace prints the enumerator's number: 0 is no link, 1 the link through the home's
        // path, 2 the link through the real one.
        SCOPED_TRACE(static_cast<int>(command));
        CatalogueFixture machine;
        const std::string realHome = machine.path("var/home/x");
        makeFolder(realHome);
        const std::string home = machine.path("homes/x");
        // From here on every path is written through the linked home, so each file has two valid
        // spellings: homes/x/... and var/home/x/...
        makeLink(realHome, home);
        const std::string dataHome = home + "/.local/share";
        const std::string file = makeAppImage(home + "/Applications/Linkapp-1.0.AppImage");
        const std::string config = home + "/.config/Linkapp";
        const std::string cache = home + "/.cache/linkapp";
        writeSizedFile(config + "/settings", 4096);
        writeSizedFile(cache + "/blob", 4096);
        std::set<std::string> expected{config, cache};
        const std::string link = home + "/.local/bin/linkapp";
        // Without a command link two leftovers are expected, with one three. The link's target is
        // spelled in one of the two ways, but both lead to the same AppImage.
        if (command != Command::none) {
            makeLink(command == Command::throughTheLink
                         ? file
                         : realHome + "/Applications/Linkapp-1.0.AppImage",
                     link);
            expected.insert(link);
        }

        CatalogueEnvironment environment = machine.environment();
        // Replaces the home the fixture set, so the catalogue starts from the linked spelling. The
        // Trash's account gets the same spelling.
        environment.home = home;
        environment.trash = TrashOwner::forAccount(UserAccount{home, "tester", ::getuid()},
                                                   ::getgid(), dataHome.c_str());
        const std::vector<InstalledApp> apps = AppCatalog::installedApps(environment, {});
        // Two spellings of one file must not give two rows.
        ASSERT_EQ(apps.size(), 1U);
        const InstalledApp& linkapp = apps[0];
        EXPECT_EQ(linkapp.name, "Linkapp");
        std::set<std::string> listed;
        for (const Leftover& leftover : linkapp.leftovers) {
            listed.insert(leftover.url);
            EXPECT_FALSE(leftover.sharedWith) << leftover.url;
            EXPECT_FALSE(leftover.needsAdmin) << leftover.url;
            // Holds in both directions: the command link has the command kind, and no other
            // leftover has it. With no link made, no leftover may have that kind.
            EXPECT_EQ(leftover.kind == Leftover::Kind::command, leftover.url == link)
                << leftover.url;
        }
        // The urls have to come back in the linked spelling, as they were written above; a
        // leftover given by its real path would not match.
        EXPECT_EQ(listed, expected);

        FakeUninstallWorld world;
        auto session = UninstallSession::create(
            linkapp, linkapp.leftovers, world.model,
            systemUninstallPorts(std::make_shared<const CatalogueEnvironment>(environment),
                                 nullptr));
        session->start();
        ASSERT_EQ(session->step(), UninstallSession::Step::done);
        EXPECT_TRUE(session->outcome().failed.empty());
        // In the case without a command link the last path was never created, so its check says
        // something only in the other two.
        for (const std::string& path : {file, config, cache, link}) {
            EXPECT_FALSE(itemExistsForTest(path)) << path;
        }
        session->finish();
    }
}

// A leftover that is a link to a folder this account may not change: moving the link changes
// only the link's own folder, so no administrator is asked, and the folder it led to stays.
TEST(UninstallRun, ALeftoverLinkIsMovedAsTheLinkWithoutTheAdministrator) {
    CatalogueFixture machine;
    const std::string home = machine.home();
    const std::string dataHome = machine.path("data");
    makeFlatpak(machine.userFlatpak(), FlatpakSpec("org.skylark.Skylark", "Skylark"));
    const std::string elsewhere = machine.path("shared/skylark");
    // The content lies behind the link, outside the home, and is looked for again at the end to
    // show that the move did not reach through.
    writeSizedFile(elsewhere + "/big", 64 * 1024);
    const std::string data = home + "/.var/app/org.skylark.Skylark";
    makeLink(elsewhere, data);
    // What `access` says of both: the link is followed to the folder it leads to.
    machine.access->readOnly = {elsewhere, data};

    CatalogueEnvironment environment = machine.environment();
    environment.trash = TrashOwner::forAccount(UserAccount{home, "tester", ::getuid()}, ::getgid(),
                                               dataHome.c_str());
    const std::vector<InstalledApp> apps = AppCatalog::installedApps(environment, {});
    ASSERT_EQ(apps.size(), 1U);
    // The linked data folder must be the one leftover, since it alone is handed to the session and
    // expected in the outcome.
    ASSERT_EQ(apps[0].leftovers.size(), 1U);
    const Leftover& leftover = apps[0].leftovers[0];
    EXPECT_EQ(leftover.url, data);
    // Both the link and its target are reported as read-only above, so the answer cannot rest on
    // access to the path itself; what counts is the folder that contains the link.
    EXPECT_FALSE(leftover.needsAdmin);

    FakeUninstallWorld world;
    auto session = UninstallSession::create(
        apps[0], apps[0].leftovers, world.model,
        systemUninstallPorts(std::make_shared<const CatalogueEnvironment>(environment), nullptr));
    // With false the session leaves the application itself alone and moves the leftovers, so the
    // outcome names the data link and nothing else.
    session->run(false);
    ASSERT_EQ(session->step(), UninstallSession::Step::done);
    EXPECT_EQ(session->outcome().moved, std::vector<std::string>{data});
    EXPECT_TRUE(session->outcome().failed.empty());
    EXPECT_TRUE(world.requests.empty());
    EXPECT_FALSE(itemExistsForTest(data));
    // Looks at the target by its own path, because the link that led there is gone.
    EXPECT_TRUE(itemExistsForTest(elsewhere + "/big"));
    session->finish();
}

// A scanned home whose Trash lies inside it: the application needs the administrator, one
// leftover too, and each reaches the Trash another way: the helper says where it put them, an
// older helper says nothing, or the user moves them there by hand. Wherever the place comes from,
// the items are counted in the Trash, and every figure after the uninstall is the one a new scan
// shows.
TEST(UninstallRun, ItemsTheHelperOrTheUserPutInATrashInsideTheScanAreCountedThere) {
    struct Case {
        const char* what;
        const char* helper;  // the fake helper's script for every request
        bool byHand;         // the helper is refused; the user drags the items to the Trash
    };
    const Case cases[] = {
        {"the helper says where", "trash", false},
        {"an older helper says nothing", "trash-quiet", false},
        {"moved by hand", "keep", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ModelFixture fixture;
        const std::string home = fixture.folder.path();
        const std::string dataHome = home + "/.local/share";
        const std::string trash = dataHome + "/Trash";
        // Must be in force before TrashOwner::current() is called below, so that the Trash lies
        // inside the scanned home.
        const testing::EnvironmentOverride data("XDG_DATA_HOME", dataHome);
        const std::string bundle = home + "/Applications/Tool.app";
        const std::string settings = home + "/.config/Tool";
        const std::string cache = home + "/.cache/tool";
        writeSizedFile(bundle + "/tool.bin", 60'000);
        writeSizedFile(settings + "/settings", 7'000);
        writeSizedFile(cache + "/blob", 5'000);
        // Something is in the Trash before the uninstall, so the figures have to grow from an
        // existing content rather than from zero.
        writeSizedFile(trash + "/files/older notes", 3'000);
        writeSizedFile(home + "/keep/b.bin", 9'000);

        ModelEnvironment environment = homeEnvironment(fixture);
        environment.trash = std::make_shared<const Trash>(TrashOwner::current());
        AppModel model(environment);
        for (int scan = 0; scan < 3; ++scan) {  // the model's own files settle in the home
            model.startScan(home);
            fixture.runner.drain();
        }

        CatalogueEnvironment catalogue;
        catalogue.home = home;
        catalogue.trash = TrashOwner::current();
        const auto shared = std::make_shared<const CatalogueEnvironment>(catalogue);
        // Starts from the system ports and then replaces the three that would reach a real helper,
        // a real timer or a file manager. This has to happen before the ports are moved into the
        // session.
        UninstallPorts ports = systemUninstallPorts(shared, nullptr);
        ports.elevatedTrash = [&](std::vector<std::string> paths,
                                  UninstallPorts::ElevatedAnswer answer) {
            // The command becomes the fake helper, "keep" and "126" for the case by hand,
            // otherwise the fake helper, its script, the trash folder and "0". The helper's result
            // is obtained right here, while the timer's callback is being made; only handing it
            // over waits for the event loop.
            FinderTrash::Elevation elevation;
            elevation.command = {VELMORA_FAKE_ELEVATION, c.helper};
            if (!c.byHand) {
                elevation.command.push_back(trash);
            }
            elevation.command.push_back(c.byHand ? "126" : "0");
            elevation.helperTrash = TrashOwner::current();
            // The answer comes later, never from inside the request.
            QTimer::singleShot(
                0, [answer = std::move(answer),
                    result = FinderTrash::sendDeleteEvent(paths, elevation)] { answer(result); });
        };
        // Scheduled calls are collected instead of timed, so the test decides when the watcher
        // looks at the disk. The delay is ignored, and the session gets a null handle back and has
        // to manage with it.
        std::vector<std::function<void()>> watcherPasses;
        ports.schedule = [&](std::chrono::milliseconds, std::function<void()> call) {
            watcherPasses.push_back(std::move(call));
            return std::unique_ptr<ScheduledCall>();
        };
        ports.reveal = [](const std::vector<std::string>&) {};
        InstalledApp app;
        app.url = bundle;
        app.name = "Tool";
        // The size is taken from the scanned model, so that the session moves exactly the figures
        // the scan counted. The scans above must have finished, or there would be no node to ask.
        app.size = model.nodeForURL(bundle)->size();
        app.needsAdmin = true;
        // One leftover needs the administrator and one does not, so a single uninstall mixes the
        // helper's moves with the session's own.
        const std::vector<Leftover> leftovers = {
            Leftover{
                .url = settings, .size = model.nodeForURL(settings)->size(), .needsAdmin = true},
            Leftover{.url = cache, .size = model.nodeForURL(cache)->size()}};
        // What the user does by hand: the file manager's move, a record and a rename.
        const auto dragToTrash = [&](const std::string& path) {
            // The record and the entry must share one name for the Trash to pair them: Tool.app
            // goes to files/Tool.app with info/Tool.app.trashinfo.
            const std::string name = fs::path(path).filename();
            std::ofstream(trash + "/info/" + name + ".trashinfo")
                << "[Trash Info]\nPath=" << path << "\nDeletionDate=2026-03-01T10:00:00\n";
            ASSERT_EQ(std::rename(path.c_str(), (trash + "/files/" + name).c_str()), 0);
        };

        using Step = UninstallSession::Step;
        auto session = UninstallSession::create(app, leftovers, linkTo(model), std::move(ports));
        // Waits while a helper request is pending, then tells whether the step reached is the
        // expected one. Waiting for the end of asking, not for the step itself, makes a wrong step
        // fail the test instead of hanging it.
        const auto settlesAt = [&](Step step) {
            waitUntil([&] {
                return session->step() != Step::finderRemovingApp &&
                       session->step() != Step::finderRemovingItems;
            });
            return session->step() == step;
        };
        session->start();
        // The helper is refused twice in this case, first for the application and then for the
        // protected leftover, so the user has to step in after each refusal.
        if (c.byHand) {
            ASSERT_TRUE(settlesAt(Step::waitingForApp));
            dragToTrash(bundle);
            watcherPasses.back()();
            // Finding the bundle in the Trash lets the session go on to the protected leftover,
            // whose own request is refused in turn.
            ASSERT_TRUE(settlesAt(Step::waitingForAdminItems));
            dragToTrash(settings);
            watcherPasses.back()();
        }
        ASSERT_TRUE(settlesAt(Step::done));
        session->finish();
        // The model's work runs on the fixture's runner, so the figures can be compared only after
        // it has been drained.
        fixture.runner.drain();
        EXPECT_EQ(model.nodeForURL(bundle), nullptr);
        // Covers one item that needed the administrator and, in the next line, one that the
        // session moved itself.
        EXPECT_NE(model.nodeForURL(trash + "/files/Tool.app"), nullptr);
        EXPECT_NE(model.nodeForURL(trash + "/files/tool"), nullptr);
        // Has to be taken before the new scan, which replaces the figures that the uninstall left
        // behind.
        const Figures afterUninstall = figuresOf(model);

        model.startScan(home);
        fixture.runner.drain();
        // The scan reads the disk afresh, so equality shows that the updates made after the
        // uninstall neither lost nor doubled an item.
        EXPECT_EQ(afterUninstall, figuresOf(model));
    }
}

}  // namespace
}  // namespace velmora
