/*
 * Drives AppModel through whole scans with a fixture that puts clock, background runner, timers
 * and picker under the test's control. A scan is two queued tasks: the first reads the tree, the
 * second analyses it and publishes the result, so running them one at a time lets a test cancel,
 * start another scan or move the clock in between. The model must not publish a cancelled or
 * replaced scan, and must clear what points into the old tree before letting it go. The last tests
 * cover the way in: access gate, saved locations and picker.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "engine/system/preference_keys.hpp"
#include "model/app_model.hpp"
#include "model/model_fixture.hpp"
#include "platform/path_mapping.hpp"
#include "support/map_test_access.hpp"
#include "support/model_states.hpp"
#include "support/tree_builder.hpp"

namespace velmora {
namespace {

using testing::ModelFixture;
using testing::TreeBuilder;
using namespace std::chrono_literals;

void writeFile(const std::string& path, std::size_t bytes) {
    // ofstream does not create missing folders, so the parents come first. The unnamed stream
    // closes at the end of its statement, so the bytes are in the file when this returns.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path) << std::string(bytes, 'x');
}

// A folder to scan, in the fixture's temporary folder.
std::string makeTree(ModelFixture& fixture, const std::string& name) {
    const std::string root = fixture.folder / name;
    // Three files in two folders, the root included; the tests count on these numbers and on
    // movie.mov being the largest.
    writeFile(root + "/docs/report.pdf", 20'000);
    writeFile(root + "/docs/notes.txt", 5'000);
    writeFile(root + "/movie.mov", 60'000);
    return root;
}

TEST(Scan, PublishesATemporaryTreeEndToEnd) {
    ModelFixture fixture;
    AppModel model(fixture.environment());
    const std::string target = makeTree(fixture, "target");

    // The slash at the end is dropped: recents, accessedURL and the history all use the path
    // without it.
    model.requestScan(target + "/");
    EXPECT_EQ(model.phase(), AppModel::Phase::scanning);
    ASSERT_TRUE(model.scanTask());
    // No task has run yet, so the recent entry and the accessed folder are set by the request
    // itself and not by the scan's result.
    EXPECT_EQ(model.recents().at(0).path, target);
    EXPECT_EQ(model.recents().at(0).name, "target");
    EXPECT_EQ(model.accessedURL(), target);

    fixture.runner.run();  // the scan
    EXPECT_EQ(model.phase(), AppModel::Phase::scanning);
    *fixture.now += 3s;
    // The spy starts after the scan task, so it counts the signals of the publication alone; the
    // focus must move to the new root in one step.
    QSignalSpy focus(&model, &AppModel::focusChanged);
    fixture.runner.run();  // the analysis, then the publication

    EXPECT_EQ(model.phase(), AppModel::Phase::done);
    ASSERT_NE(model.root(), nullptr);
    EXPECT_EQ(model.root()->url(), target);
    EXPECT_EQ(model.focus(), model.root());
    EXPECT_EQ(focus.count(), 1);
    EXPECT_FALSE(model.mapState().segments().empty());
    ASSERT_EQ(model.largestFiles().size(), 3u);
    EXPECT_EQ(model.largestFiles()[0]->name(), "movie.mov");
    EXPECT_EQ(model.progress().files, 3);
    EXPECT_EQ(model.progress().folders, 2);
    // The clock moved by 3 s after the scan task had ended, so the duration also covers the wait
    // for the analysis.
    EXPECT_EQ(model.scanDuration(), 3.0);
    EXPECT_EQ(model.deniedFolders(), 0);
    EXPECT_FALSE(model.baselineDate());
    EXPECT_FALSE(model.baselineTotal());
    EXPECT_TRUE(model.changes().empty());
    EXPECT_EQ(model.history().records().at(target).size(), 1u);
    EXPECT_FALSE(model.showPermissionAssistant());
    EXPECT_TRUE(model.scanTask()->isFinished());
}

// An earlier version's history past the writer's limit is not parsed at start, but cut in the
// background; a scan that ends first is not lost, and nothing is written over the old file
// before its records are in.
TEST(Scan, AnOversizedHistoryIsCutInTheBackgroundWithoutLosingAScan) {
    ModelFixture fixture;
    const std::string target = makeTree(fixture, "target");
    const std::string file = fixture.folder / "data/history.json";
    std::string text = "{\"" + target + R"(":[{"date":1,"total":5,"sizes":{}}]})";
    // Spaces after the closing brace are still valid JSON, so the text passes the size limit by
    // one byte while its one record stays readable.
    text.resize(HistoryStore::maximumFileBytes + 1, ' ');
    std::filesystem::create_directories(fixture.folder / "data");
    std::ofstream(file) << text;

    AppModel model(fixture.environment());
    ASSERT_EQ(fixture.runner.pending(), 1u);  // the cut, waiting
    EXPECT_TRUE(model.history().records().empty());

    model.requestScan(target);
    // The cut stays at index 0 of the queue, so index 1 is the scan and, once that has run, the
    // analysis it queued.
    fixture.runner.run(1);  // the scan
    fixture.runner.run(1);  // the analysis, then the publication
    ASSERT_EQ(model.phase(), AppModel::Phase::done);
    EXPECT_EQ(model.history().records().at(target).size(), 1u);
    // The file still has its old length: writing the new record now would lose the old one, which
    // has not been read in yet.
    EXPECT_EQ(std::filesystem::file_size(file), text.size());

    fixture.runner.run(0);  // the cut
    const auto& records = model.history().records().at(target);
    // Records are ordered newest first, so the old one with total 5 follows the new one.
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1].total, 5);
    EXPECT_LE(std::filesystem::file_size(file), HistoryStore::maximumFileBytes);
    EXPECT_EQ(HistoryStore(file).records(), model.history().records());
}

// A scan that ends while the oversized history is still being cut keeps its record over a quit:
// the model going takes the cut itself (the background one here never ends), and the file holds
// the new record with the newest of the folder's twelve older ones.
TEST(Scan, TheRecordOfAScanMadeDuringTheCutIsInTheFileAfterAQuit) {
    ModelFixture fixture;
    const std::string target = makeTree(fixture, "target");
    const std::string file = fixture.folder / "data/history.json";
    std::string text = "{\"" + target + "\":[";
    // Writes the records newest first, with dates 12 down to 1 and the total equal to the date, so
    // a total tells which record it came from. The comma is left out after the last.
    for (int older = 12; older >= 1; --older) {
        text += R"({"date":)" + std::to_string(older) + R"(,"total":)" + std::to_string(older) +
                R"(,"sizes":{}})" + (older > 1 ? "," : "");
    }
    text += "]}";
    text.resize(HistoryStore::maximumFileBytes + 1, ' ');
    std::filesystem::create_directories(fixture.folder / "data");
    std::ofstream(file) << text;

    std::int64_t scanned = 0;
    {
        // The block ends the model's life: its destruction stands for the quit, while the cut
        // still waits in the runner.
        AppModel model(fixture.environment());
        ASSERT_EQ(fixture.runner.pending(), 1u);  // the cut, held until the model is gone
        model.requestScan(target);
        fixture.runner.run(1);  // the scan
        fixture.runner.run(1);  // the analysis, then the publication
        ASSERT_EQ(model.phase(), AppModel::Phase::done);
        scanned = model.root()->size();
    }
    const HistoryStore written(file);
    ASSERT_EQ(written.records().count(target), 1u);
    const auto& records = written.records().at(target);
    // The new record and the older ones from 12 down to 2 fill the limit of twelve, so the oldest,
    // with total 1, is the one dropped.
    ASSERT_EQ(records.size(), HistoryStore::maximumRecordsPerRoot);
    EXPECT_EQ(records.front().total, scanned);
    EXPECT_EQ(records[1].total, 12);
    EXPECT_EQ(records.back().total, 2);
}

TEST(Scan, PublishesFromTheThreadPoolThroughTheEventLoop) {
    ModelFixture fixture;
    auto environment = fixture.environment();
    // Replaces the fixture's hand-run queue and timers with the real ones, so the result comes
    // from another thread and is handled when the event loop runs.
    environment.runInBackground = ModelEnvironment::threadPool();
    environment.startTimer = ModelEnvironment::qtTimers();
    AppModel model(environment);
    model.startScan(makeTree(fixture, "target"));
    // Waits on the event loop for the posted result; it sleeps for no fixed time.
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.phase() == AppModel::Phase::done; }, 60'000));
    EXPECT_EQ(model.focus(), model.root());
    EXPECT_EQ(model.largestFiles().size(), 3u);
}

TEST(Scan, ASecondScanOfTheSameRootComparesWithTheFirst) {
    ModelFixture fixture;
    AppModel model(fixture.environment());
    const std::string target = makeTree(fixture, "target");
    model.startScan(target);
    fixture.runner.drain();
    const std::int64_t firstTotal = model.root()->size();
    *fixture.now += 2h;
    model.startScan(target);
    fixture.runner.drain();
    EXPECT_EQ(model.baselineTotal(), firstTotal);
    EXPECT_TRUE(model.baselineDate());
}

// A home behind a link is one place: scanned by its real path it is named by the home's path,
// listed once in Recent, and a later scan by either path compares with the earlier one.
TEST(Scan, AHomeBehindALinkIsOnePlaceWhicheverPathIsScanned) {
    ModelFixture fixture;
    const std::string real = makeTree(fixture, "real");
    const std::string home = fixture.folder / "home";
    std::filesystem::create_directory_symlink(real, home);
    ModelEnvironment environment = fixture.environment();
    environment.home = home;
    // The home is given as the link, not the folder behind it, so a scan of real has to be
    // translated to it.
    environment.mapping =
        std::make_shared<const PathMapping>(PathMapping::Places{.home = home, .userName = "ann"});
    AppModel model(environment);
    const std::size_t recentsBefore = model.recents().size();

    model.startScan(real);
    fixture.runner.drain();
    ASSERT_NE(model.root(), nullptr);
    EXPECT_EQ(model.root()->url(), home);
    const std::int64_t firstTotal = model.root()->size();
    *fixture.now += 2h;
    model.startScan(home);
    fixture.runner.drain();
    EXPECT_EQ(model.baselineTotal(), firstTotal);
    *fixture.now += 2h;
    model.startScan(real + "/docs");
    fixture.runner.drain();
    EXPECT_EQ(model.root()->url(), home + "/docs");
    std::size_t homes = 0;
    for (const auto& recent : model.recents()) {
        homes += recent.path == home ? 1 : 0;
        EXPECT_NE(recent.path, real);
    }
    EXPECT_EQ(homes, 1U);
    // Three scans but two places: the home, scanned by both paths, and its docs folder.
    EXPECT_EQ(model.recents().size(), recentsBefore + 2);
}

// A link in the home into a folder elsewhere that others write too (a shared cache) leads out of
// the home: scanned through it, the folder is named and judged where it lies, so nothing another
// account keeps there passes for the user's cache, and the tray does not take it.
TEST(Scan, ALinkOutOfTheHomeIsScannedAndJudgedWhereItLeads) {
    ModelFixture fixture;
    const std::string home = fixture.folder / "home";
    const std::string shared = fixture.folder / "shared-cache";
    writeFile(shared + "/builds/blob.bin", 40'000);
    std::filesystem::create_directories(home);
    std::filesystem::create_directory_symlink(shared, home + "/.cache");
    ModelEnvironment environment = fixture.environment();
    environment.home = home;
    environment.mapping =
        std::make_shared<const PathMapping>(PathMapping::Places{.home = home, .userName = "ann"});
    AppModel model(environment);

    model.requestScan(home + "/.cache");
    fixture.runner.drain();
    ASSERT_NE(model.root(), nullptr);
    // canonical resolves links in the temporary folder's own path too, which a plain comparison
    // with shared would miss where that path runs through one.
    EXPECT_EQ(model.root()->url(), std::filesystem::canonical(shared).string());
    FileNode* const folder = model.root()->child("builds");
    ASSERT_NE(folder, nullptr);
    // Both the folder and the file in it are tried, since a path below the link must not be judged
    // as part of the home's .cache either.
    for (FileNode* node : {folder, folder->child("blob.bin")}) {
        ASSERT_NE(node, nullptr);
        EXPECT_NE(model.classify(*node).verdict, Insight::Verdict::safe) << node->name();
        EXPECT_FALSE(model.addToTray(*node, false)) << node->name();
    }
    EXPECT_TRUE(model.tray().empty());
}

TEST(Scan, ProgressIsCopiedOnEachTickOfTheScanOnly) {
    ModelFixture fixture;
    auto environment = fixture.environment();
    environment.scanner = [](std::string_view, ScanProgress& progress) {
        progress.addListedFolder(4, 40, "/x");
        return TreeBuilder("/x").finish();
    };
    AppModel model(environment);
    model.startScan("/x");
    QSignalSpy spy(&model, &AppModel::progressChanged);
    model.scanProgress()->addListedFolder(2, 20, "/x/a");
    EXPECT_TRUE(fixture.timers.tick(120ms));
    EXPECT_EQ(spy.count(), 1);
    // The 2 comes from the direct call above; the scanner, which would add 4, is still waiting in
    // the runner.
    EXPECT_EQ(model.progress().files, 2);
    fixture.runner.run();  // the scan ends: polling stops
    EXPECT_FALSE(fixture.timers.tick(120ms));
}

TEST(Scan, StartingAScanClearsEverythingBeforeDroppingTheOldTree) {
    ModelFixture fixture;
    AppModel model(fixture.environment());
    FileNode* file = nullptr;
    // A weak pointer shows when the tree is destroyed without keeping it alive; a shared one would
    // make the later expired checks fail.
    std::weak_ptr<ScanTree> old;
    {
        TreeBuilder builder;
        file = builder.file(builder.root(), "a.bin", 10);
        model.setTree(builder.finish());
        old = model.tree();
    }
    // Fills the state that a new scan has to clear, since a value left at its default would pass
    // the checks below without being cleared.
    MapTestAccess::focusOn(model.mapState(), old.lock()->root());
    model.mapState().setSelected(file);
    model.mapState().setHovered(file);
    model.setTray({file});
    ModelStates(model).setLargestFiles({file});
    model.mapState().setKindFilter(FileKind::video);
    model.setSearchText("a");
    model.setTool(AppModel::Tool::map);
    ModelStates(model).setHiddenBytes(5);
    ModelStates(model).setLastFreed(3);
    ModelStates(model).setDuplicateState(AppModel::DuplicateState::finished());

    std::vector<std::string> order;
    auto note = [&](const char* name) {
        // Makes a slot that notes its signal's name; order and old are held by reference, name by
        // value because it is a parameter that ends with this call.
        return [&order, &old, name] {
            order.push_back(name);
            EXPECT_FALSE(old.expired()) << name;  // still alive while lists point into it
        };
    };
    QObject::connect(&model, &AppModel::rootChanged, note("root"));
    // A view rebuilding on the new root must find nothing of the old tree left to show.
    QObject::connect(&model, &AppModel::rootChanged, [&model] {
        // Slots connected this way run inside startScan, so these checks see the model at the very
        // moment the root is announced.
        EXPECT_EQ(model.focus(), nullptr);
        EXPECT_EQ(model.mapState().hovered(), nullptr);
        EXPECT_EQ(model.mapState().selected(), nullptr);
        EXPECT_TRUE(model.tray().empty());
        EXPECT_TRUE(model.largestFiles().empty());
        EXPECT_TRUE(model.searchResults().empty());
        EXPECT_TRUE(model.suggestions().empty());
        EXPECT_TRUE(model.overview().empty());
        EXPECT_TRUE(model.duplicateGroups().empty());
    });
    QObject::connect(&model, &AppModel::focusChanged, note("focus"));
    QObject::connect(&model.mapState(), &MapState::hoveredChanged, note("hovered"));
    QObject::connect(&model.mapState(), &MapState::selectedChanged, note("selected"));
    QObject::connect(&model, &AppModel::trayChanged, note("tray"));
    QObject::connect(&model, &AppModel::largestFilesChanged, note("largestFiles"));
    QObject::connect(&model, &AppModel::toolChanged, note("tool"));
    QObject::connect(&model, &AppModel::phaseChanged, note("phase"));

    model.startScan(fixture.folder.path());
    // What points into the tree is announced as cleared first, then the root, then tool and phase.
    // A slot on one of the earlier signals can still follow its old pointers.
    EXPECT_EQ(order, (std::vector<std::string>{"focus", "hovered", "selected", "tray",
                                               "largestFiles", "root", "tool", "phase"}));
    // Once startScan has returned nothing holds the old tree, not even the model.
    EXPECT_TRUE(old.expired());
    EXPECT_FALSE(model.mapState().kindFilter());
    EXPECT_TRUE(model.searchText().isEmpty());
    EXPECT_EQ(model.hiddenBytes(), 0);
    EXPECT_FALSE(model.lastFreed());
    EXPECT_EQ(model.duplicateState().state, AppModel::DuplicateState::Case::notStarted);
    EXPECT_EQ(model.mapState().layoutVersion(), 2);
}

TEST(Scan, ReplacingTheTreeClearsWhatPointsIntoTheOldOneBeforeItsRootIsAnnounced) {
    ModelFixture fixture;
    AppModel model(fixture.environment());
    FileNode* file = nullptr;
    {
        TreeBuilder builder;
        file = builder.file(builder.root(), "a.bin", 10);
        model.setTree(builder.finish());
    }
    std::weak_ptr<ScanTree> old = model.tree();
    MapTestAccess::focusOn(model.mapState(), old.lock()->root());
    model.mapState().setHovered(file);
    model.mapState().setSelected(file);
    ModelStates(model).setSearchResults({file});
    ModelStates(model).setDuplicateGroups({DuplicateGroup{"x", {file, file}}});

    // The flag proves that the slot ran; without it the checks inside could be skipped unseen.
    bool announced = false;
    QObject::connect(&model, &AppModel::rootChanged, [&] {
        announced = true;
        EXPECT_FALSE(old.expired());
        EXPECT_EQ(model.focus(), nullptr);
        EXPECT_EQ(model.mapState().hovered(), nullptr);
        EXPECT_EQ(model.mapState().selected(), nullptr);
        EXPECT_TRUE(model.searchResults().empty());
        EXPECT_TRUE(model.duplicateGroups().empty());
    });
    model.setTree(TreeBuilder("/other").finish());
    EXPECT_TRUE(announced);
    EXPECT_TRUE(old.expired());
}

TEST(Scan, ACancelledScanPublishesNothing) {
    ModelFixture fixture;
    AppModel model(fixture.environment());
    const std::string target = makeTree(fixture, "target");
    model.startScan(target);
    model.cancelScan();
    EXPECT_EQ(model.phase(), AppModel::Phase::idle);
    EXPECT_FALSE(model.scanTask());
    // The cancelled task is still in the queue and runs now; its result must be discarded on
    // arrival.
    fixture.runner.drain();
    EXPECT_EQ(model.root(), nullptr);
    EXPECT_EQ(model.phase(), AppModel::Phase::idle);
    EXPECT_TRUE(model.history().records().empty());
}

TEST(Scan, CancellingDuringTheAnalysisDropsItsResult) {
    ModelFixture fixture;
    AppModel model(fixture.environment());
    const std::string target = makeTree(fixture, "target");
    model.startScan(target);
    fixture.runner.run();  // the scan; the analysis is queued
    // One task pending means that the scan is done and its tree waits for the analysis, the later
    // of the two points where a cancel can fall.
    ASSERT_EQ(fixture.runner.pending(), 1u);
    model.cancelScan();
    EXPECT_EQ(model.phase(), AppModel::Phase::idle);
    fixture.runner.run();
    EXPECT_EQ(model.root(), nullptr);
    EXPECT_TRUE(model.history().records().empty());
}

TEST(Scan, ASupersededScanIsDiscardedAndItsProgressNeverShows) {
    ModelFixture fixture;
    AppModel model(fixture.environment());
    const std::string first = makeTree(fixture, "first");
    const std::string second = makeTree(fixture, "second");
    model.startScan(first);
    // Held here because the model switches to the progress object of the second scan.
    const auto firstProgress = model.scanProgress();
    model.startScan(second);
    EXPECT_TRUE(firstProgress->isCancelled());

    // Plays the late report of a scan that has not noticed its cancellation; the model must poll
    // the second scan's progress by now.
    firstProgress->addListedFolder(99, 99, "/old");
    fixture.timers.tick(120ms);
    EXPECT_NE(model.progress().files, 99);

    fixture.runner.run(0);  // the first scan ends after the second started
    EXPECT_EQ(model.phase(), AppModel::Phase::scanning);
    fixture.runner.drain();
    ASSERT_NE(model.root(), nullptr);
    EXPECT_EQ(model.root()->url(), second);
    // A discarded scan leaves no record either, or a later scan of that folder would be compared
    // with a result nobody saw.
    EXPECT_EQ(model.history().records().count(first), 0u);
}

TEST(Scan, AResultArrivingAfterANewerScanStartedIsDropped) {
    ModelFixture fixture;
    AppModel model(fixture.environment());
    const std::string first = makeTree(fixture, "first");
    const std::string second = makeTree(fixture, "second");
    model.startScan(first);
    fixture.runner.run();  // first scan done, its analysis queued
    model.startScan(second);
    // Index 0 is the first scan's analysis, index 1 the second scan, which has not run yet, so a
    // root here could only come from the first.
    fixture.runner.run(0);  // the first analysis delivers late
    EXPECT_EQ(model.root(), nullptr);
    fixture.runner.drain();
    EXPECT_EQ(model.root()->url(), second);
}

TEST(Scan, TheAccessOfferAfterDeniedFoldersIsMadeOnce) {
    ModelFixture fixture;
    auto environment = fixture.environment();
    environment.scanner = [](std::string_view path, ScanProgress& progress) {
        progress.addDeniedFolder();
        return TreeBuilder(path).finish();
    };
    AppModel model(environment);
    model.startScan("/srv");
    fixture.runner.drain();
    EXPECT_EQ(model.deniedFolders(), 1);
    EXPECT_TRUE(model.showPermissionAssistant());
    EXPECT_TRUE(environment.preferences->boolean(PreferenceKeys::offeredAccessAfterScan));

    // The second scan meets a denied folder again; the stored preference, not the count, keeps the
    // offer from coming back.
    model.setShowPermissionAssistant(false);
    model.startScan("/srv");
    fixture.runner.drain();
    EXPECT_FALSE(model.showPermissionAssistant());
}

TEST(Scan, AScanChosenWithoutFullAccessIsNotFollowedByTheOffer) {
    ModelFixture fixture;
    auto environment = fixture.environment();
    environment.scanner = [](std::string_view path, ScanProgress& progress) {
        progress.addDeniedFolder();
        return TreeBuilder(path).finish();
    };
    AppModel model(environment);
    model.requestScan("/");  // held back for access
    ASSERT_TRUE(model.showPermissionAssistant());
    model.setShowPermissionAssistant(false);
    model.scanAnyway();
    fixture.runner.drain();
    // A folder was denied, which would bring the offer after an ordinary scan; here the user has
    // already declined it by choosing scanAnyway.
    EXPECT_EQ(model.deniedFolders(), 1);
    EXPECT_FALSE(model.showPermissionAssistant());
}

TEST(Scan, HiddenBytesAreClampedWhenTheVolumeUsesLessThanTheTree) {
    ModelFixture fixture;
    // The volume reports 10 used bytes and the tree holds 1000, so the difference of -990 must
    // come out as 0.
    fixture.mounted = {{"/mnt/disk", "/dev/sdb1", 10}};
    auto environment = fixture.environment();
    environment.scanner = [](std::string_view path, ScanProgress&) {
        TreeBuilder builder(path);
        builder.file(builder.root(), "a.bin", 1000);
        return builder.finish();
    };
    AppModel model(environment);
    model.startScan("/mnt/disk");
    fixture.runner.drain();
    EXPECT_EQ(model.root()->size(), 1000);
    EXPECT_EQ(model.hiddenBytes(), 0);
}

struct GateCase {
    std::string target;
    Permissions::Status access;
    bool scanWithout;
    bool parked;
};

TEST(ScanRequest, TheGateParksOnlyBroadTargetsWithoutAccess) {
    using enum Permissions::Status;
    // unknown is treated like missing. The choice to scan without access opens the gate even for
    // the root, as the last case shows.
    const std::vector<GateCase> cases = {
        {"/", missing, false, true},          {"/", unknown, false, true},
        {"/home", missing, false, true},      {"/home/", missing, false, true},
        {"/home/ann", missing, false, false}, {"/home/ann/Documents", missing, false, false},
        {"/home/an", missing, false, false},  {"/", granted, false, false},
        {"/", missing, true, false},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.target);
        // A new fixture for each case, so recents and preferences from one do not reach the next.
        ModelFixture fixture;
        fixture.access = testCase.access;
        auto environment = fixture.environment();
        environment.scanner = [](std::string_view path, ScanProgress&) {
            return TreeBuilder(path).finish();
        };
        environment.preferences->setBoolean(PreferenceKeys::scanWithoutFullDiskAccess,
                                            testCase.scanWithout);
        AppModel model(environment);
        model.requestScan(testCase.target);
        // Drops one slash at the end, so "/home/" becomes "/home", but leaves "/" as it is, which
        // would otherwise become empty.
        const std::string standard = testCase.target.size() > 1 && testCase.target.ends_with('/')
                                         ? testCase.target.substr(0, testCase.target.size() - 1)
                                         : testCase.target;
        EXPECT_EQ(model.pendingScan().has_value(), testCase.parked);
        EXPECT_EQ(model.showPermissionAssistant(), testCase.parked);
        EXPECT_EQ(model.phase(),
                  testCase.parked ? AppModel::Phase::idle : AppModel::Phase::scanning);
        // Remembered either way, when it exists.
        if (std::filesystem::exists(standard)) {
            EXPECT_EQ(model.recents().at(0).path, standard);
        }
        fixture.runner.drain();
    }
}

TEST(ScanRequest, TheAssistantStartsOrDropsTheParkedScan) {
    ModelFixture fixture;
    AppModel model(fixture.environment());
    model.scanAnyway();  // nothing parked: only the preference
    EXPECT_EQ(model.phase(), AppModel::Phase::idle);
    EXPECT_TRUE(
        model.environment().preferences->boolean(PreferenceKeys::scanWithoutFullDiskAccess));

    // A second fixture is needed: the first now has the choice to scan without access stored, and
    // its gate would park nothing.
    ModelFixture other;
    other.volumes = {};
    auto environment = other.environment();
    environment.scanner = [](std::string_view path, ScanProgress&) {
        return TreeBuilder(path).finish();
    };
    AppModel second(environment);
    second.resumePendingScan();  // nothing parked, no volume
    EXPECT_EQ(second.phase(), AppModel::Phase::idle);
    second.requestScan("/");
    ASSERT_EQ(second.pendingScan(), "/");
    // Access has not changed since the request was parked, so resuming must start the scan without
    // asking the gate again.
    second.resumePendingScan();
    EXPECT_FALSE(second.pendingScan());
    EXPECT_EQ(second.phase(), AppModel::Phase::scanning);
    other.runner.drain();
}

TEST(ScanRequest, ASavedLocationThatNoLongerResolvesIsForgottenAndThePickerOffered) {
    ModelFixture fixture;
    auto environment = fixture.environment();
    const std::string gone = fixture.folder / "gone/inner";
    std::filesystem::create_directories(gone);
    // Written to the shared preferences before the model exists, so the model finds the location
    // when it starts.
    BookmarkStore(*environment.preferences, environment.clock).remember(gone, "inner");
    std::filesystem::remove_all(fixture.folder / "gone");
    AppModel model(environment);
    ASSERT_EQ(model.recents().size(), 1u);

    model.scanSavedLocation(model.recents()[0]);
    EXPECT_TRUE(model.recents().empty());
    ASSERT_EQ(fixture.picker->requests.size(), 1u);
    // The picker starts at the parent of the saved path, by name alone: that folder has been
    // removed as well.
    EXPECT_EQ(fixture.picker->requests[0].startFolder, fixture.folder / "gone");
    EXPECT_EQ(fixture.picker->requests[0].prompt, "Scan");
    EXPECT_EQ(model.phase(), AppModel::Phase::idle);  // the picker was cancelled
}

TEST(ScanRequest, AVolumeIsScannedThroughItsSavedLocationAndAForgottenOneLeavesTheRecents) {
    ModelFixture fixture;
    auto environment = fixture.environment();
    const std::string volume = makeTree(fixture, "volume");
    BookmarkStore(*environment.preferences, environment.clock).remember(volume, "volume");
    AppModel model(environment);
    ASSERT_EQ(model.recents().size(), 1u);

    // Forgetting takes the location out of the saved ones as well as the recents, or it would come
    // back at the next start.
    model.forgetLocation(volume);
    EXPECT_TRUE(model.recents().empty());
    EXPECT_TRUE(model.bookmarks().locations().empty());

    model.scanVolume(volume);  // no saved location now: its own path
    EXPECT_EQ(model.phase(), AppModel::Phase::scanning);
    ASSERT_EQ(model.recents().size(), 1u);
    EXPECT_EQ(model.recents()[0].path, volume);
}

TEST(ScanRequest, ThePickedFolderIsRequested) {
    ModelFixture fixture;
    AppModel model(fixture.environment());
    fixture.picker->answer = makeTree(fixture, "picked");
    model.chooseAndScan();
    // The dialog opens in the home, the folder the account reads in full.
    EXPECT_EQ(fixture.picker->requests.at(0).startFolder, "/home/ann");
    // The picked folder is not one of the folders above the home, so the gate lets it through at
    // once.
    EXPECT_EQ(model.phase(), AppModel::Phase::scanning);
    fixture.runner.drain();
    EXPECT_EQ(model.root()->name(), "picked");
}

}  // namespace
}  // namespace velmora
