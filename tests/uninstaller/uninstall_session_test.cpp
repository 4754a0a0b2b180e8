/*
 * Drives UninstallSession against a fake world that stands in for the disk, the Trash, the helper,
 * flatpak, the watcher's timer and the model. A table of scenarios covers the usual courses: each
 * puts files in the world, starts a session, plays answers and moves by the user, and compares the
 * step and the outcome. The later tests cover what a table cannot show well, such as late answers,
 * finishing, erasing and observers. Nothing happens by itself: a request stays open until the test
 * answers it, and the watcher looks only on a tick. Reports reach the model through finish(), so
 * they are checked after it.
 */
#include "uninstaller/uninstall_session.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/uninstaller/fake_uninstall_world.hpp"

namespace velmora {
namespace {

using Step = UninstallSession::Step;
using Kind = FinderTrash::Result::Kind;
using testing::FakeUninstallWorld;

const std::string appPath = "/home/u/Applications/Foo.app";
const std::string linkPath = "/home/u/Desktop/Foo.app";
const std::string config = "/home/u/.config/Foo";
const std::string cache = "/home/u/.cache/foo";
// Ends in "Foo", just like the application's name. Failures are listed by name, so a failure of
// this folder looks the same as one of the application and must not be taken for it.
const std::string sameName = "/home/u/.local/share/Foo";
// Lies outside the home; the tests use it as the leftover that needs the administrator.
const std::string autostart = "/etc/xdg/autostart/foo.desktop";

// The size of 1000 is chosen against the leftovers' 100 and 10, so a sum shows which items it
// contains. The link is set only on request, and a test that wants it on the disk must also add it
// to the world.
InstalledApp fooApp(bool needsAdmin, bool withLink) {
    InstalledApp app;
    app.url = appPath;
    app.name = "Foo";
    app.size = 1000;
    app.needsAdmin = needsAdmin;
    if (withLink) {
        app.link = linkPath;
    }
    return app;
}

Leftover leftover(const std::string& path, std::int64_t size, bool needsAdmin = false) {
    Leftover item;
    item.url = path;
    item.size = size;
    item.needsAdmin = needsAdmin;
    return item;
}

// Where each of an outcome's moved items went, an empty path where that is not known.
std::vector<std::string> landedPaths(const AppCatalog::Outcome& outcome) {
    // The two lists run in parallel: landed[i] belongs to moved[i]. An item with an unknown place
    // still needs an entry, or later places would be read against the wrong item.
    EXPECT_EQ(outcome.landed.size(), outcome.moved.size());
    std::vector<std::string> paths;
    for (const TrashedFile& landed : outcome.landed) {
        paths.push_back(landed.path);
    }
    return paths;
}

// How the detail starts a session: the helper first for a protected application.
void start(UninstallSession& session) {
    session.start();
}

// One uninstall from start to end: the world it starts in, what happens, and what it must come to.
struct Scenario {
    // Shown as the trace when a check fails, since the whole table runs inside a single test.
    const char* name;
    bool needsAdmin = false;
    // Gives the application a link and also puts that link in the world.
    bool withLink = false;
    bool autostartGone = false;  // the protected autostart entry is not on the disk at the start
    std::vector<Leftover> leftovers = {};
    // Paths the world will not let the session move, which is how a failed move is played.
    std::vector<std::string> refused = {};
    // What happens after the start: the helper's answers, the user's moves, the watcher's ticks.
    std::function<void(FakeUninstallWorld&, std::shared_ptr<UninstallSession>&)> script;
    // The step right after the script and before finish(). A scenario may therefore end while the
    // session is still asking or waiting.
    Step step;
    // Compared in order: the application comes first, then its link or leftovers, with a protected
    // leftover last.
    std::vector<std::string> moved = {};
    // Names and not paths, so "Foo" can mean the application or the leftover sameName.
    std::vector<std::string> failed = {};
    // The bytes counted as moved to the Trash, for instance 1000 + 100 + 10 = 1110 for the
    // application with both user leftovers.
    std::int64_t freed = 0;
    // Also true when the user moved the protected item there by hand, but false when the
    // application was deleted outright.
    bool leftProtectedInTrash = false;
    // Concerns protected leftovers: the scenarios where the user removes the application by hand
    // expect false here.
    bool protectedRemovedByHand = false;
    // The problem stays known after the user has solved it by hand, so a scenario may expect it
    // together with the step done.
    std::optional<Kind> problem = std::nullopt;
    // Counts every request made, including one that was never answered or whose answer came too
    // late.
    std::size_t helperRequests = 0;
    // Paths that must still be in place at the end.
    std::vector<std::string> stayed = {};
    bool appDeleted = false;  // the application left without reaching a Trash
};

// With the application's 1000 each sum has one meaning: 1110 is everything, 1100 lacks the cache,
// and 110 is the leftovers without the application.
const std::vector<Leftover> userLeftovers = {leftover(config, 100), leftover(cache, 10)};
// The protected entry's 5 bytes do not enter freed: the scenarios that move it expect 1100, which
// is 1000 + 100.
const std::vector<Leftover> withAdminLeftover = {leftover(config, 100),
                                                 leftover(autostart, 5, true)};

const std::vector<Scenario>& scenarios() {
    // Built on the first call and kept for the whole run, so the returned reference stays valid
    // while the test walks over it.
    static const std::vector<Scenario> table = {
        {.name = "PlainApplicationIsDoneWithoutTheHelper",
         .leftovers = userLeftovers,
         .script = [](FakeUninstallWorld&, auto&) {},
         .step = Step::done,
         .moved = {appPath, config, cache},
         .freed = 1110},
        {.name = "LeftoverNamedLikeTheAppFailingIsNotABlock",
         .leftovers = {leftover(sameName, 7), leftover(config, 100)},
         .refused = {sameName},
         .script = [](FakeUninstallWorld&, auto&) {},
         .step = Step::done,
         .moved = {appPath, config},
         .failed = {"Foo"},
         .freed = 1100,
         .stayed = {sameName}},
        {.name = "RefusedApplicationBlocksAndTouchesNothingElse",
         .leftovers = userLeftovers,
         .refused = {appPath},
         .script = [](FakeUninstallWorld&, auto&) {},
         .step = Step::blocked,
         .failed = {"Foo"},
         .stayed = {appPath, config, cache}},
        {.name = "BlockedThenRemovedByHandTakesTheLeftovers",
         .leftovers = userLeftovers,
         .refused = {appPath},
         .script =
             [](FakeUninstallWorld& world, auto& session) {
                 // A blocked session does not watch the disk by itself; the wait has to be started
                 // before the user's move can be noticed. The earlier failure stays in the outcome
                 // although the application leaves in the end.
                 session->waitForApp();
                 world.trash(appPath);
                 world.tick();
             },
         .step = Step::done,
         .moved = {appPath, config, cache},
         .failed = {"Foo"},
         .freed = 1110,
         .leftProtectedInTrash = true},
        {.name = "HelperMovesTheAppThenTheLeftoversFollow",
         .needsAdmin = true,
         .leftovers = userLeftovers,
         .script = [](FakeUninstallWorld& world,
                      auto&) { world.answer(0, FinderTrash::Result::moved()); },
         .step = Step::done,
         .moved = {appPath, config, cache},
         .freed = 1110,
         .leftProtectedInTrash = true,
         .helperRequests = 1},
        {.name = "HelperMovesTheAppAndTheLinkFollows",
         .needsAdmin = true,
         .withLink = true,
         .script = [](FakeUninstallWorld& world,
                      auto&) { world.answer(0, FinderTrash::Result::moved()); },
         .step = Step::done,
         .moved = {appPath, linkPath},
         .freed = 1000,
         .leftProtectedInTrash = true,
         .helperRequests = 1},
        {.name = "PasswordCancelledWaitsForTheUser",
         .needsAdmin = true,
         .leftovers = userLeftovers,
         .script = [](FakeUninstallWorld& world,
                      auto&) { world.answer(0, FinderTrash::Result::cancelled()); },
         .step = Step::waitingForApp,
         .problem = Kind::cancelled,
         .helperRequests = 1,
         .stayed = {appPath, config, cache}},
        {.name = "NotAllowedWaitsForTheUser",
         .needsAdmin = true,
         .leftovers = userLeftovers,
         .script = [](FakeUninstallWorld& world,
                      auto&) { world.answer(0, FinderTrash::Result::notAllowed()); },
         .step = Step::waitingForApp,
         .problem = Kind::notAllowed,
         .helperRequests = 1,
         .stayed = {appPath}},
        {.name = "HelperFailureWaitsForTheUser",
         .needsAdmin = true,
         .leftovers = userLeftovers,
         .script = [](FakeUninstallWorld& world,
                      auto&) { world.answer(0, FinderTrash::Result::failed("1")); },
         .step = Step::waitingForApp,
         .problem = Kind::failed,
         .helperRequests = 1,
         .stayed = {appPath}},
        {.name = "HangingHelperStaysAskingUntilTheUserGoesOn",
         .needsAdmin = true,
         .leftovers = userLeftovers,
         .script = [](FakeUninstallWorld& world, auto&) { world.tick(); },
         .step = Step::finderRemovingApp,
         .helperRequests = 1,
         .stayed = {appPath, config, cache}},
        {.name = "ByHandAfterAHangThenALateAnswerIsIgnored",
         .needsAdmin = true,
         .leftovers = userLeftovers,
         .script =
             [](FakeUninstallWorld& world, auto& session) {
                 // Going on by hand gives up the open request. By the time the helper answers, the
                 // session is done, and taking that answer as well would move or count the
                 // application twice.
                 session->waitForApp();
                 world.trash(appPath);
                 world.tick();
                 world.answer(0, FinderTrash::Result::moved());
             },
         .step = Step::done,
         .moved = {appPath, config, cache},
         .freed = 1110,
         .leftProtectedInTrash = true,
         .helperRequests = 1},
        {.name = "AppMovedElsewhereLeavesTheLeftovers",
         .needsAdmin = true,
         .leftovers = userLeftovers,
         .script =
             [](FakeUninstallWorld& world, auto& session) {
                 session->waitForApp();
                 // The bundle has left its path but is in no Trash, so it still exists somewhere.
                 // Its settings may still be in use, which is why the leftovers stay.
                 world.moveElsewhere(appPath, "/home/u/Foo.app");
                 world.tick();
             },
         .step = Step::appMovedElsewhere,
         .helperRequests = 1,
         .stayed = {config, cache}},
        {.name = "AppDeletedOutrightCountsAsGoneAndItsLeftoversFollow",
         .needsAdmin = true,
         .leftovers = userLeftovers,
         .script =
             [](FakeUninstallWorld& world, auto& session) {
                 session->waitForApp();
                 // Unlike a move elsewhere, the file exists nowhere any more, so its leftovers may
                 // go. The application counts as moved but adds nothing to freed, which leaves 100
                 // + 10 = 110.
                 world.remove(appPath);
                 world.tick();
             },
         .step = Step::done,
         .moved = {appPath, config, cache},
         // Deleted, not in the Trash: only the leftovers went there, and no protected item.
         .freed = 110,
         .leftProtectedInTrash = false,
         .helperRequests = 1,
         .appDeleted = true},
        {.name = "HelperSaysMovedButTheAppIsNotInATrash",
         .needsAdmin = true,
         .leftovers = userLeftovers,
         .script =
             [](FakeUninstallWorld& world, auto&) {
                 // The helper reports success while the bundle lies in /opt. The session must look
                 // for itself and not rely on the answer, or it would take the leftovers of an
                 // application that is still there.
                 world.moveElsewhere(appPath, "/opt/Foo.app");
                 world.requests.at(0).answer(FinderTrash::Result::moved());
             },
         .step = Step::appMovedElsewhere,
         .helperRequests = 1,
         .stayed = {config}},
        {.name = "AdminLeftoverGoesToTheHelper",
         .leftovers = withAdminLeftover,
         .script = [](FakeUninstallWorld& world,
                      auto&) { world.answer(0, FinderTrash::Result::moved()); },
         .step = Step::done,
         .moved = {appPath, config, autostart},
         .freed = 1100,
         .leftProtectedInTrash = true,
         .helperRequests = 1},
        {.name = "AdminLeftoverWaitingForTheUser",
         .leftovers = withAdminLeftover,
         .script = [](FakeUninstallWorld& world,
                      auto&) { world.answer(0, FinderTrash::Result::cancelled()); },
         .step = Step::waitingForAdminItems,
         .moved = {appPath, config},
         .freed = 1100,
         .problem = Kind::cancelled,
         .helperRequests = 1,
         .stayed = {autostart}},
        {.name = "AdminLeftoverRemovedByHand",
         .leftovers = withAdminLeftover,
         .script =
             [](FakeUninstallWorld& world, auto& session) {
                 // After the refusal the session waits for the user without being told to. The
                 // first tick finds the entry still in place and must change nothing; the second
                 // comes after the move and ends the wait.
                 world.answer(0, FinderTrash::Result::notAllowed());
                 world.tick();
                 world.trash(autostart);
                 world.tick();
                 EXPECT_EQ(session->step(), Step::done);
             },
         .step = Step::done,
         .moved = {appPath, config, autostart},
         .freed = 1100,
         .leftProtectedInTrash = true,
         .protectedRemovedByHand = true,
         .problem = Kind::notAllowed,
         .helperRequests = 1},
        {.name = "AdminLeftoverAlreadyGoneNeedsNoPassword",
         .autostartGone = true,
         .leftovers = withAdminLeftover,
         .script = [](FakeUninstallWorld&, auto&) {},
         .step = Step::done,
         .moved = {appPath, config, autostart},
         .freed = 1100,
         .leftProtectedInTrash = true},
        {.name = "AnswerToAnEarlierRequestOfTheSameStepIsIgnored",
         .leftovers = withAdminLeftover,
         .script =
             [](FakeUninstallWorld& world, auto& session) {
                 // Waiting and then asking again leaves two requests open for the same step. The
                 // step alone cannot tell their answers apart, so the session must know which
                 // request an answer belongs to.
                 session->waitForItems();
                 session->askFinderForItems();
                 // Answers the first request although the second is the current one. If it were
                 // accepted, the session would fall back to waiting for the user.
                 world.requests.at(0).answer(FinderTrash::Result::cancelled());
                 EXPECT_EQ(session->step(), Step::finderRemovingItems);
                 world.answer(1, FinderTrash::Result::moved());
             },
         .step = Step::done,
         .moved = {appPath, config, autostart},
         .freed = 1100,
         .leftProtectedInTrash = true,
         .helperRequests = 2},
    };
    return table;
}

TEST(UninstallSession, FollowsEveryScenario) {
    // Each scenario gets a fresh world, so no file, request or report carries over to the next.
    for (const Scenario& scenario : scenarios()) {
        SCOPED_TRACE(scenario.name);
        FakeUninstallWorld world;
        // The same files are present whether or not a scenario lists them as leftovers, so an item
        // moved without being asked for would not go unnoticed in the outcome.
        for (const std::string& path : {appPath, config, cache, sameName}) {
            world.add(path);
        }
        // When the entry is gone from the start, the session has to count it as moved without
        // asking for a password.
        if (!scenario.autostartGone) {
            world.add(autostart);
        }
        if (scenario.withLink) {
            world.add(linkPath, true);
        }
        // Has to be filled before the start, since an application without protection is moved
        // during the start itself.
        world.refused.insert(scenario.refused.begin(), scenario.refused.end());
        auto session =
            world.session(fooApp(scenario.needsAdmin, scenario.withLink), scenario.leftovers);
        start(*session);
        // The script gets the session's own shared pointer by reference and may call it between
        // the events it plays.
        scenario.script(world, session);

        EXPECT_EQ(session->step(), scenario.step);
        EXPECT_EQ(session->outcome().moved, scenario.moved);
        EXPECT_EQ(session->outcome().failed, scenario.failed);
        EXPECT_EQ(session->outcome().freed, scenario.freed);
        EXPECT_EQ(session->outcome().appDeleted, scenario.appDeleted);
        // Expected of every scenario: items that need the administrator show up as a step or a
        // request and are not left over in this list.
        EXPECT_TRUE(session->outcome().needsFinder.empty());
        EXPECT_EQ(session->leftProtectedInTrash(), scenario.leftProtectedInTrash);
        EXPECT_EQ(session->protectedItemsRemovedByHand(), scenario.protectedRemovedByHand);
        EXPECT_EQ(world.requests.size(), scenario.helperRequests);
        // The absence of a problem is checked too, so a scenario that says nothing about one also
        // proves that none was recorded.
        if (scenario.problem) {
            ASSERT_TRUE(session->finderProblem());
            EXPECT_EQ(session->finderProblem()->kind, *scenario.problem);
        } else {
            EXPECT_FALSE(session->finderProblem());
        }
        for (const std::string& path : scenario.stayed) {
            EXPECT_TRUE(world.exists(path)) << path;
        }
        // A final step has nothing left to watch.
        if (scenario.step == Step::done || scenario.step == Step::appMovedElsewhere) {
            EXPECT_EQ(world.liveCalls(), 0U);
        }
        // Every moved item that sits in the Trash is known there, whoever moved it: the session
        // itself, the helper or the user by hand. One deleted outright has no place.
        std::vector<std::string> expectedLandings;
        // The expected place is worked out from the world, not from the session:
        // "/home/u/.config/Foo" becomes "/trash/files/home/u/.config/Foo". An item that was
        // deleted, or was already gone at the start, expects an empty path.
        for (const std::string& path : scenario.moved) {
            const bool trashed =
                std::any_of(world.trashedInodes.begin(), world.trashedInodes.end(),
                            [&](const auto& entry) { return entry.second == path; });
            expectedLandings.push_back(trashed ? "/trash/files/" + path.substr(1) : "");
        }
        session->finish();
        // Exactly one report is expected from a session, even when it is finished while still
        // waiting for an answer or for the user.
        ASSERT_EQ(world.model->reports.size(), 1U);
        EXPECT_EQ(world.model->reports[0].moved, scenario.moved);
        EXPECT_EQ(landedPaths(world.model->reports[0]), expectedLandings);
        // Holds for every scenario now, also for those that ended in a waiting step: finish() must
        // stop the watcher.
        EXPECT_EQ(world.liveCalls(), 0U);
    }
}

// The helper's word for where an item went counts when it names the very file that was asked for;
// otherwise the file is looked for in the Trash.
TEST(UninstallSession, TakesTheHelpersPlaceOnlyForTheFileThatWasAskedFor) {
    FakeUninstallWorld world;
    for (const std::string& path : {appPath, config, autostart}) {
        world.add(path);
    }
    // Both identities are read before the session starts, while the files are still at their
    // paths.
    const FileIdentity appIdentity = world.disk.at(appPath).identity;
    const FileIdentity autostartIdentity = world.disk.at(autostart).identity;
    auto session = world.session(fooApp(true, false), withAdminLeftover);
    start(*session);
    FinderTrash::Result appMoved = FinderTrash::Result::moved();
    // A name the world would not have chosen, paired with the right identity. If "Foo 2.app" turns
    // up in the report, the place can only have come from the helper.
    appMoved.landed = {{appPath, FakeUninstallWorld::trashPlace("/Foo 2.app", appIdentity)}};
    world.answer(0, appMoved);
    // The application's answer lets the session go on: it moves the user's leftover itself and
    // sends a second request for the protected one.
    ASSERT_EQ(world.requests.size(), 2U);
    // The second answer speaks of the autostart entry but carries the application's identity, so
    // its place must be dropped and the entry looked up in the Trash.
    FinderTrash::Result itemsMoved = FinderTrash::Result::moved();
    itemsMoved.landed = {
        {autostart, FakeUninstallWorld::trashPlace("/other.desktop", appIdentity)}};
    world.answer(1, itemsMoved);
    ASSERT_EQ(session->step(), Step::done);
    session->finish();

    ASSERT_EQ(world.model->reports.size(), 1U);
    const AppCatalog::Outcome& report = world.model->reports[0];
    EXPECT_EQ(report.moved, (std::vector<std::string>{appPath, config, autostart}));
    EXPECT_EQ(landedPaths(report),
              (std::vector<std::string>{"/trash/files/Foo 2.app", "/trash/files" + config,
                                        "/trash/files" + autostart}));
    // Index 2 is the autostart entry, as the order of moved shows. Its place must carry the
    // entry's own identity and not the one from the helper's answer.
    ASSERT_TRUE(report.landed[2].identity);
    EXPECT_EQ(report.landed[2].identity->file, autostartIdentity);
}

// The two kinds differ in the kind and in needsAdmin alone, which lets one test run both through
// the same steps. The size of 5000 would stand out in any sum it wrongly entered.
InstalledApp flatpakApp(bool systemWide) {
    InstalledApp app;
    app.kind = systemWide ? InstalledApp::Kind::systemFlatpak : InstalledApp::Kind::userFlatpak;
    app.url = "/home/u/.local/share/flatpak/app/org.example.Foo";
    app.bundleID = "org.example.Foo";
    app.name = "Foo";
    app.size = 5000;
    app.needsAdmin = systemWide;
    return app;
}

TEST(UninstallSession, FlatpakUninstallsTheAppThenItsLeftoversGoToTheTrash) {
    for (const bool systemWide : {false, true}) {
        SCOPED_TRACE(systemWide);
        FakeUninstallWorld world;
        const InstalledApp app = flatpakApp(systemWide);
        for (const std::string& path : {app.url, config, cache}) {
            world.add(path);
        }
        auto session = world.session(app, userLeftovers);
        session->start();
        EXPECT_EQ(session->step(), Step::flatpakRemoving);
        // Leftovers must wait for the result: if flatpak fails, the application is still installed
        // and needs its files.
        EXPECT_EQ(world.catalogueCalls, 0) << "nothing moves before flatpak is done";
        EXPECT_TRUE(world.requests.empty()) << "flatpak asks for the password itself";
        ASSERT_EQ(world.flatpakRequests.size(), 1U);
        EXPECT_EQ(world.flatpakRequests[0].app.bundleID, "org.example.Foo");

        // The success brings the session to done within the call, with the leftovers moved on the
        // way.
        world.answerFlatpak(0, FlatpakRemoval::Result::uninstalled());
        EXPECT_EQ(session->step(), Step::done);
        EXPECT_TRUE(session->flatpakUninstalled());
        // The app itself is not in the Trash: only its leftovers count as moved and freed.
        EXPECT_EQ(session->outcome().moved, (std::vector<std::string>{config, cache}));
        EXPECT_EQ(session->outcome().freed, 110);
        // Again 100 + 10: the application's 5000 bytes are not in the Trash, so there is nothing
        // of them to erase.
        EXPECT_EQ(session->erasableBytes(), 110);
        EXPECT_FALSE(session->leftProtectedInTrash());
        session->finish();
        EXPECT_EQ(world.model->reports.size(), 1U);
    }
}

TEST(UninstallSession, AFailedOrStoppedFlatpakLeavesEverythingAndCanBeTriedAgain) {
    using Result = FlatpakRemoval::Result;
    // An error from flatpak, a cancelled request and an unavailable flatpak must all leave the
    // session in the same state, from which it can start again.
    for (const Result& problem :
         {Result::failed(Result::Reason::flatpakError, "not allowed"), Result::cancelled(),
          Result::failed(Result::Reason::unavailable)}) {
        FakeUninstallWorld world;
        const InstalledApp app = flatpakApp(true);
        for (const std::string& path : {app.url, config, cache}) {
            world.add(path);
        }
        auto session = world.session(app, userLeftovers);
        session->start();
        world.answerFlatpak(0, problem);
        EXPECT_EQ(session->step(), Step::flatpakFailed);
        EXPECT_EQ(session->flatpakProblem(), problem);
        EXPECT_EQ(world.catalogueCalls, 0);
        EXPECT_TRUE(world.exists(config) && world.exists(cache));
        EXPECT_FALSE(session->flatpakUninstalled());

        // A new attempt makes a new request and clears the old problem at once, not only when the
        // new answer arrives.
        session->uninstallFlatpak();
        EXPECT_EQ(session->step(), Step::flatpakRemoving);
        EXPECT_FALSE(session->flatpakProblem());
        ASSERT_EQ(world.flatpakRequests.size(), 2U);
        // An answer to the first request, arriving late, is not this one's.
        world.flatpakRequests[0].answer(Result::uninstalled());
        EXPECT_EQ(session->step(), Step::flatpakRemoving);
        // Only the answer to the second request counts, and from there the course is the same as
        // after a success at the first attempt.
        world.answerFlatpak(1, Result::uninstalled());
        EXPECT_EQ(session->step(), Step::done);
        EXPECT_EQ(session->outcome().moved, (std::vector<std::string>{config, cache}));
    }
}

TEST(UninstallSession, AFlatpakAnswerAfterFinishChangesNothing) {
    FakeUninstallWorld world;
    const InstalledApp app = flatpakApp(false);
    world.add(app.url);
    world.add(config);
    auto session = world.session(app, {leftover(config, 100)});
    session->start();
    session->finish();
    world.answerFlatpak(0, FlatpakRemoval::Result::uninstalled());
    // The step stays where finish() found it. Even a success must not move the leftovers now,
    // because the report has already been handed to the model.
    EXPECT_EQ(session->step(), Step::flatpakRemoving);
    EXPECT_TRUE(world.exists(config));
    EXPECT_EQ(world.model->reports.size(), 1U);
}

TEST(UninstallSession, ProtectedAppMovesNothingBeforeItHasLeft) {
    FakeUninstallWorld world;
    world.add(appPath);
    world.add(config);
    auto session = world.session(fooApp(true, false), {leftover(config, 100)});
    // Calls the request directly instead of start(), so the test covers this step alone. The
    // request names the application and not its leftover.
    session->askFinderForApp();
    EXPECT_EQ(session->step(), Step::finderRemovingApp);
    EXPECT_EQ(world.catalogueCalls, 0);
    ASSERT_EQ(world.requests.size(), 1U);
    EXPECT_EQ(world.requests[0].paths, std::vector<std::string>{appPath});
    EXPECT_TRUE(world.exists(config));
}

TEST(UninstallSession, WaitingRevealsTheLinkButWatchesTheBundle) {
    FakeUninstallWorld world;
    world.add(appPath);
    world.add(linkPath, true);
    auto session = world.session(fooApp(true, true), {});
    session->askFinderForApp();
    session->waitForApp();
    ASSERT_EQ(world.revealed.size(), 1U);
    // The user is shown the link, while the watcher goes by the bundle: trashing the bundle below
    // is what ends the wait.
    EXPECT_EQ(world.revealed[0], std::vector<std::string>{linkPath});
    EXPECT_TRUE(session->isWatching());
    // A look at an unchanged disk must keep the session waiting and watching.
    world.tick();
    EXPECT_EQ(session->step(), Step::waitingForApp);
    world.trash(appPath);
    world.tick();
    EXPECT_EQ(session->step(), Step::done);
    // The user moved just the bundle; the session removed the link itself once the bundle had
    // gone.
    EXPECT_FALSE(world.exists(linkPath));
    EXPECT_FALSE(session->isWatching());
}

TEST(UninstallSession, AnswerAfterTheSheetReleasedTheSessionDoesNothing) {
    FakeUninstallWorld world;
    world.add(appPath);
    world.add(config);
    auto session = world.session(fooApp(true, false), {leftover(config, 100)});
    session->askFinderForApp();
    session->finish();
    // Drops the test's reference while a request is still open. Its callback stays callable, so it
    // has to cope with a session that no longer goes on.
    session.reset();
    world.answer(0, FinderTrash::Result::moved());
    EXPECT_EQ(world.catalogueCalls, 0);
    EXPECT_TRUE(world.exists(config));
    ASSERT_EQ(world.model->reports.size(), 1U);
    // The report was made by finish(), before the answer came, so the application the helper moved
    // later does not appear in it.
    EXPECT_TRUE(world.model->reports[0].moved.empty());
}

TEST(UninstallSession, FinishedSessionIgnoresALateAnswerAndFurtherCalls) {
    FakeUninstallWorld world;
    world.add(appPath);
    world.add(config);
    auto session = world.session(fooApp(true, false), {leftover(config, 100)});
    session->askFinderForApp();
    session->waitForApp();
    session->finish();
    EXPECT_FALSE(session->isWatching());
    // From here every way back into the session is tried: the disk changes, the watcher ticks, the
    // helper answers, and run and finish are called again. The step and the single report must not
    // change.
    world.trash(appPath);
    world.tick();
    world.requests.at(0).answer(FinderTrash::Result::moved());
    session->run(true);
    session->finish();
    EXPECT_EQ(session->step(), Step::waitingForApp);
    EXPECT_EQ(world.catalogueCalls, 0);
    EXPECT_EQ(world.model->reports.size(), 1U);
}

TEST(UninstallSession, FinishWithoutTheModelStillStopsTheWatcher) {
    FakeUninstallWorld world;
    world.add(appPath);
    auto session = world.session(fooApp(true, false), {});
    session->askFinderForApp();
    session->waitForApp();
    // Plays a model that has gone away before the session ends. There is nobody to report to, yet
    // the scheduled calls still have to be stopped.
    world.model->alive = false;
    session->finish();
    session->openAccessAssistant();
    EXPECT_TRUE(world.model->reports.empty());
    EXPECT_EQ(world.model->assistantRequests, 0);
    EXPECT_EQ(world.liveCalls(), 0U);
    // Without the model the session has no answer about disk access and must say so instead of
    // failing.
    EXPECT_FALSE(session->diskAccess());
}

TEST(UninstallSession, AccessAssistantOpensAfterFinish) {
    FakeUninstallWorld world;
    world.add(appPath);
    auto session = world.session(fooApp(false, false), {});
    session->run(true);
    session->finish();
    // A finished session ignores further uninstall calls, but this request must still reach the
    // model.
    session->openAccessAssistant();
    EXPECT_EQ(world.model->assistantRequests, 1);
}

TEST(UninstallSession, EraseDeletesOnlyWhatThisUninstallMoved) {
    FakeUninstallWorld world;
    for (const std::string& path : {appPath, config, cache}) {
        world.add(path);
    }
    // The helper moves the application: it stays in the Trash, only the leftovers are offered.
    auto session = world.session(fooApp(true, false), userLeftovers);
    session->askFinderForApp();
    world.answer(0, FinderTrash::Result::moved());
    ASSERT_EQ(session->step(), Step::done);
    // Freed and erasable differ on purpose: 1110 counts the application the helper moved, while
    // 110 is what the session moved itself and may erase.
    EXPECT_EQ(session->erasableBytes(), 110);
    EXPECT_EQ(session->outcome().freed, 1110);

    session->eraseForGood();
    EXPECT_EQ(session->step(), Step::erasing);
    ASSERT_EQ(world.erases.size(), 1U);
    ASSERT_EQ(world.erases[0].items.size(), 2U);
    // The erase gets the places in the Trash, not the original paths. The items follow the order
    // of the leftovers, so config comes first.
    EXPECT_EQ(world.erases[0].items[0].url, "/trash/files/home/u/.config/Foo");
    // A partial success: 100 bytes are gone and one item is named as failed. The session still
    // ends in done and keeps both facts.
    world.erases[0].answer(AppCatalog::EraseSummary{100, {"foo"}});

    EXPECT_EQ(session->step(), Step::done);
    EXPECT_TRUE(session->didErase());
    EXPECT_EQ(session->outcome().erased, 100);
    EXPECT_TRUE(session->outcome().inTrash.empty());
    EXPECT_EQ(session->eraseFailed(), std::vector<std::string>{"foo"});
    EXPECT_EQ(world.model->volumeRefreshes, 1);

    // The list of items in the Trash was emptied by the first erase, including the one that
    // failed, so a second call finds nothing to ask for.
    session->eraseForGood();
    EXPECT_EQ(world.erases.size(), 1U);
}

TEST(UninstallSession, EraseOutsideDoneOrWithNothingInTheTrashDoesNothing) {
    FakeUninstallWorld world;
    world.add(appPath);
    auto waiting = world.session(fooApp(true, false), {});
    waiting->askFinderForApp();
    waiting->eraseForGood();
    EXPECT_EQ(waiting->step(), Step::finderRemovingApp);

    // A second session in the same world. Its request follows the first session's, which is why
    // the answer below goes to index 1.
    auto nothing = world.session(fooApp(true, false), {});
    nothing->askFinderForApp();
    world.answer(1, FinderTrash::Result::moved());
    ASSERT_EQ(nothing->step(), Step::done);
    // The step is right this time, but the helper moved the only item, so the session has nothing
    // of its own to erase and must not enter the erasing step.
    nothing->eraseForGood();
    EXPECT_EQ(nothing->step(), Step::done);
    EXPECT_TRUE(world.erases.empty());
}

TEST(UninstallSession, OnlyALinkInTheTrashOffersNothingToFree) {
    FakeUninstallWorld world;
    world.add(appPath);
    world.add(linkPath, true);
    auto session = world.session(fooApp(true, true), {});
    session->askFinderForApp();
    world.answer(0, FinderTrash::Result::moved());
    // The single item is the link, which the session moved itself after the helper took the
    // bundle. A link weighs nothing, so the offer is 0 although the list is not empty.
    ASSERT_EQ(session->outcome().inTrash.size(), 1U);
    EXPECT_EQ(session->erasableBytes(), 0);
}

TEST(UninstallSession, ObserverHearsEveryStep) {
    FakeUninstallWorld world;
    world.add(appPath);
    auto session = world.session(fooApp(true, false), {});
    std::vector<Step> seen;
    // Captures the local pointer by reference, so the observer does not keep the session alive
    // through itself.
    session->setObserver([&] { seen.push_back(session->step()); });
    session->askFinderForApp();
    world.answer(0, FinderTrash::Result::cancelled());
    world.trash(appPath);
    world.tick();
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), Step::finderRemovingApp);
    // Checks the first and last step and that the waiting step lies between them. Being told of
    // the same step more than once is allowed.
    EXPECT_NE(std::find(seen.begin(), seen.end(), Step::waitingForApp), seen.end());
    EXPECT_EQ(seen.back(), Step::done);
}

}  // namespace
}  // namespace velmora
