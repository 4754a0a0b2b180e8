/*
 * Checks the application model against a fixture that stands in for volumes, disk access, timers,
 * clock, folder picker and notifications. A test sets the fixture's facts first, because the model
 * reads them while it is constructed, then drives the model and checks values, calls or signals.
 * State without a public setter is written through ModelStates, and folder trees come from
 * TreeBuilder. Much of the file guards the property contract: names, order, one change signal per
 * property, and whether writing an equal value is announced. The rest covers map navigation, size
 * totals, volume matching and the timers.
 */
#include "model/app_model.hpp"

#include <gtest/gtest.h>

#include <QMetaProperty>
#include <QSignalSpy>
#include <QSocketNotifier>
#include <cmath>
#include <limits>
#include <set>

#include "engine/system/preference_keys.hpp"
#include "model/model_fixture.hpp"
#include "support/model_states.hpp"
#include "support/tree_builder.hpp"

namespace velmora {
namespace {

using testing::ModelFixture;
using testing::TreeBuilder;
using namespace std::chrono_literals;

// The facts of the moment are the volumes, the recent folders and the disk access. They must be in
// place before the constructor runs, so the bookmark is written first, into the same preferences
// the model will read.
TEST(AppModel, StartsWithTheInitialStateAndTheSystemFactsOfTheMoment) {
    ModelFixture fixture;
    fixture.access = Permissions::Status::granted;
    auto environment = fixture.environment();
    BookmarkStore(*environment.preferences, environment.clock).remember(fixture.folder.path(), "f");
    AppModel model(environment);

    EXPECT_EQ(model.phase(), AppModel::Phase::idle);
    EXPECT_EQ(model.tool(), AppModel::Tool::overview);
    EXPECT_EQ(model.mapState().visualization(), AppModel::Visualization::sunburst);
    EXPECT_EQ(model.mapState().colorMode(), AppModel::ColorMode::byFolder);
    EXPECT_EQ(model.mapState().listMode(), AppModel::ListMode::contents);
    EXPECT_EQ(model.duplicateState().state, AppModel::DuplicateState::Case::notStarted);
    EXPECT_EQ(model.appsState(), AppModel::AppsState::notLoaded);
    EXPECT_EQ(model.root(), nullptr);
    EXPECT_EQ(model.focus(), nullptr);
    // Zero means that no layout has been built yet; the focus tests below count up from here.
    EXPECT_EQ(model.mapState().layoutVersion(), 0);
    EXPECT_EQ(model.progress(), ScanProgress::State{});
    EXPECT_FALSE(model.scanTask());
    EXPECT_EQ(model.scanProgress(), nullptr);
    EXPECT_EQ(model.volumes(), fixture.volumes);
    ASSERT_EQ(model.recents().size(), 1u);
    EXPECT_EQ(model.recents()[0].path, fixture.folder.path());
    EXPECT_EQ(model.diskAccess(), Permissions::Status::granted);
    EXPECT_EQ(model.accountedBytes(), 0);
}

// The alerts are switched on so that the low-space check runs during construction and asks for the
// volumes itself, which is the second entry of that name.
TEST(AppModel, InitialiserAsksItsServicesInOrder) {
    ModelFixture fixture;
    auto environment = fixture.environment();
    environment.preferences->setBoolean(PreferenceKeys::lowSpaceAlerts, true);
    AppModel model(environment);
    // Volumes, disk access, the low-space check's startup volume; then the two timers.
    EXPECT_EQ(fixture.calls, (std::vector<std::string>{"volumes", "access", "volumes"}));
    // 900,000 ms is the 15-minute low-space check and 180,000 ms the 3-minute volume refresh.
    // Other tests fire these timers by their interval, so a changed interval has to be changed
    // there too.
    EXPECT_EQ(fixture.timers.startedIntervals(),
              (std::vector<std::chrono::milliseconds>{900'000ms, 180'000ms}));
}

TEST(AppModel, LowSpaceCheckRunsAtOnceAndOnEveryTick) {
    ModelFixture fixture;
    fixture.volumes = {{"/", "System", 1000, 50, true}};  // 5 % free, threshold 10 %
    auto environment = fixture.environment();
    environment.preferences->setBoolean(PreferenceKeys::lowSpaceAlerts, true);
    // The threshold has to be registered before the model exists, since the first check already
    // runs in its constructor.
    SpaceMonitor::registerDefaults(*environment.preferences);
    AppModel model(environment);
    EXPECT_EQ(fixture.sender->posted.size(), 1u);
    *fixture.now += std::chrono::hours(25);
    // The clock was moved 25 hours ahead before this tick, because the check reads the time when
    // it runs and the volume is still as full as at the first notice.
    fixture.timers.tick(900'000ms);
    EXPECT_EQ(fixture.sender->posted.size(), 2u);
}

// Every observable property, in declaration order.
const std::vector<std::string> observableProperties = {
    "phase",
    "tool",
    "visualization",
    "colorMode",
    "listMode",
    "root",
    "focus",
    "hovered",
    "selected",
    "segments",
    "layoutVersion",
    "kindFilter",
    "searchText",
    "searchResults",
    "largestFiles",
    "suggestions",
    "overview",
    "hiddenBytes",
    "systemVolumes",
    "protectedItem",
    "apps",
    "appsState",
    "selectedAppID",
    "startupAccess",
    "lastUninstall",
    "duplicateState",
    "duplicateGroups",
    "changes",
    "baselineDate",
    "baselineTotal",
    "progress",
    "scanDuration",
    "deniedFolders",
    "tray",
    "lastFreed",
    "errorMessage",
    "diskAccess",
    "showPermissionAssistant",
    "pendingScan",
    "volumes",
    "recents",
    "scanProgress",
    "scanTask",
    "searchTask",
    "duplicateCancel",
    "duplicateTask",
    "accessedURL",
};

// Properties whose every write is announced, even of the value they hold.
const std::set<std::string> announcedOnEveryWrite = {
    "focus",          "hovered",         "selected",      "searchResults", "largestFiles",
    "suggestions",    "overview",        "systemVolumes", "protectedItem", "apps",
    "duplicateState", "duplicateGroups", "changes",       "progress",      "tray",
    "scanProgress",   "duplicateCancel",
};

// The map's properties, which its own state declares; the model shows its focus as well.
const std::set<std::string> mapProperties = {
    "visualization", "colorMode", "listMode",      "focus",      "hovered",
    "selected",      "segments",  "layoutVersion", "kindFilter",
};

// The properties `meta` declares, in order, each checked for a signal of its own.
std::vector<std::string> declaredProperties(const QMetaObject& meta) {
    std::vector<std::string> names;
    // Starting at the offset leaves out properties inherited from the base class, such as
    // QObject's objectName.
    for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i) {
        const QMetaProperty property = meta.property(i);
        names.emplace_back(property.name());
        EXPECT_TRUE(property.hasNotifySignal()) << property.name();
        // Asked again because the expectation above does not stop the loop, and a property without
        // a signal has no name to compare.
        if (property.hasNotifySignal()) {
            EXPECT_EQ(std::string(property.notifySignal().name()),
                      std::string(property.name()) + "Changed");
        }
    }
    return names;
}

// One ordered list serves two classes: map properties are expected on MapState, the others on
// AppModel. Filtering keeps the order, so comparing the vectors checks the declaration order as
// well as the names. A new property must be added to the list at its declared place.
TEST(AppModel, DeclaresEachObservablePropertyInOrderWithItsOwnSignal) {
    std::vector<std::string> modelNames;
    std::vector<std::string> mapNames;
    for (const std::string& name : observableProperties) {
        if (mapProperties.contains(name)) {
            mapNames.push_back(name);
        }
        // The focus is declared by both classes, so it goes into both lists.
        if (!mapProperties.contains(name) || name == "focus") {
            modelNames.push_back(name);
        }
    }
    EXPECT_EQ(declaredProperties(AppModel::staticMetaObject), modelNames);
    EXPECT_EQ(declaredProperties(MapState::staticMetaObject), mapNames);
}

// Writes back the value a property already holds and counts the signals. Properties in
// announcedOnEveryWrite must signal once, the others not at all. Writable properties go through
// Qt's property system, and read-only ones through the table of ModelStates setters further down.
TEST(AppModel, WritingTheHeldValueAnnouncesOnlyForPropertiesWithoutEquality) {
    ModelFixture fixture;
    AppModel model(fixture.environment());
    for (QObject* object :
         {static_cast<QObject*>(&model), static_cast<QObject*>(&model.mapState())}) {
        const QMetaObject& meta = *object->metaObject();
        for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i) {
            const QMetaProperty property = meta.property(i);
            if (!property.isWritable()) {
                continue;
            }
            // A new spy for each property, so the count covers just the one write that follows.
            QSignalSpy spy(object, property.notifySignal());
            ASSERT_TRUE(property.write(object, property.read(object))) << property.name();
            const bool always = announcedOnEveryWrite.contains(property.name());
            EXPECT_EQ(spy.count(), always ? 1 : 0) << property.name();
        }
    }
    // The others change only through their part's operations; written as tests build them.
    ModelStates states(model);
    // Each entry reads the current value and hands it straight back. A read-only property that is
    // to be checked needs an entry here under its declared name, since the loop below finds its
    // signal by that name.
    const std::vector<std::pair<std::string, std::function<void()>>> heldWrites = {
        {"phase", [&] { states.setPhase(model.phase()); }},
        {"largestFiles", [&] { states.setLargestFiles(model.largestFiles()); }},
        {"suggestions", [&] { states.setSuggestions(model.suggestions()); }},
        {"overview", [&] { states.setOverview(model.overview()); }},
        {"hiddenBytes", [&] { states.setHiddenBytes(model.hiddenBytes()); }},
        {"systemVolumes", [&] { states.setSystemVolumes(model.systemVolumes()); }},
        {"protectedItem", [&] { states.setProtectedItem(model.protectedItem()); }},
        {"apps", [&] { states.setApps(model.apps()); }},
        {"appsState", [&] { states.setAppsState(model.appsState()); }},
        {"startupAccess", [&] { states.setStartupAccess(model.startupAccess()); }},
        {"lastUninstall", [&] { states.setLastUninstall(model.lastUninstall()); }},
        {"duplicateState", [&] { states.setDuplicateState(model.duplicateState()); }},
        {"duplicateGroups", [&] { states.setDuplicateGroups(model.duplicateGroups()); }},
        {"changes", [&] { states.setChanges(model.changes()); }},
        {"baselineDate", [&] { states.setBaselineDate(model.baselineDate()); }},
        {"baselineTotal", [&] { states.setBaselineTotal(model.baselineTotal()); }},
        {"progress", [&] { states.setProgress(model.progress()); }},
        {"scanDuration", [&] { states.setScanDuration(model.scanDuration()); }},
        {"deniedFolders",
         [&] { states.setDeniedFolders(model.deniedFolders(), model.deniedOwnFolders()); }},
        {"lastFreed", [&] { states.setLastFreed(model.lastFreed()); }},
        {"diskAccess", [&] { states.setDiskAccess(model.diskAccess()); }},
        {"pendingScan", [&] { states.setPendingScan(model.pendingScan()); }},
        {"volumes", [&] { states.setVolumes(model.volumes()); }},
        {"recents", [&] { states.setRecents(model.recents()); }},
        {"searchResults", [&] { states.setSearchResults(model.searchResults()); }},
        {"scanProgress", [&] { states.setScanProgress(model.scanProgress()); }},
        {"scanTask", [&] { states.setScanTask(model.scanTask()); }},
        {"searchTask", [&] { states.setSearchTask(model.searchTask()); }},
        {"duplicateCancel", [&] { states.setDuplicateCancel(model.duplicateCancel()); }},
        {"duplicateTask", [&] { states.setDuplicateTask(model.duplicateTask()); }},
        {"accessedURL", [&] { states.setAccessedURL(model.accessedURL()); }},
    };
    const QMetaObject& meta = *model.metaObject();
    for (const auto& [name, write] : heldWrites) {
        const QMetaProperty property = meta.property(meta.indexOfProperty(name.c_str()));
        // A property that has become writable belongs to the loop above, so its entry here must
        // go.
        ASSERT_FALSE(property.isWritable()) << name;
        QSignalSpy spy(&model, property.notifySignal());
        write();
        // For example, progress is in the set and must signal once, while phase is not and must
        // stay silent.
        const bool always = announcedOnEveryWrite.contains(name);
        EXPECT_EQ(spy.count(), always ? 1 : 0) << name;
    }
}

// Each value is written twice in a row where a repeat matters: the first write changes the
// property and signals, the second finds it equal and does not.
TEST(AppModel, WritingANewValueAnnouncesOnce) {
    ModelFixture fixture;
    AppModel model(fixture.environment());
    QSignalSpy tool(&model, &AppModel::toolChanged);
    QSignalSpy search(&model, &AppModel::searchTextChanged);
    QSignalSpy duration(&model, &AppModel::scanDurationChanged);
    QSignalSpy pending(&model, &AppModel::pendingScanChanged);
    model.setTool(AppModel::Tool::map);
    model.setTool(AppModel::Tool::map);
    model.setSearchText("a");
    ModelStates(model).setPendingScan("/x");
    ModelStates(model).setPendingScan("/x");
    EXPECT_EQ(tool.count(), 1);
    EXPECT_EQ(search.count(), 1);
    EXPECT_EQ(pending.count(), 1);

    // A duration that is not a number never equals anything, itself included.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    ModelStates(model).setScanDuration(nan);
    ModelStates(model).setScanDuration(nan);
    ModelStates(model).setScanDuration(2);
    ModelStates(model).setScanDuration(2);
    // The first NaN, the second NaN and the first 2 each differ from the value held before, and
    // only the second 2 is equal: three signals from four writes.
    EXPECT_EQ(duration.count(), 3);
}

// Whoever listens to focusChanged has by then been told of the new segments and layout version.
// The listeners are connected after setTree, so the recorded order starts with the navigation.
TEST(AppModel, FocusAnnouncesSegmentsAndLayoutVersionBeforeItself) {
    ModelFixture fixture;
    AppModel model(fixture.environment());
    TreeBuilder builder;
    FileNode* docs = builder.folder(builder.root(), "docs");
    builder.file(docs, "a.pdf", 10);
    FileNode* empty = builder.folder(builder.root(), "empty");
    auto tree = builder.finish();
    model.setTree(tree);

    std::vector<std::string> order;
    QObject::connect(&model.mapState(), &MapState::segmentsChanged,
                     [&] { order.push_back("segments"); });
    QObject::connect(&model.mapState(), &MapState::layoutVersionChanged,
                     [&] { order.push_back("layoutVersion"); });
    QObject::connect(&model, &AppModel::focusChanged, [&] { order.push_back("focus"); });

    MapState& map = model.mapState();
    // Setting the tree built no layout: this call takes the version from 0 to 1.
    map.showRoot(*tree->root());
    EXPECT_EQ(order, (std::vector<std::string>{"segments", "layoutVersion", "focus"}));
    EXPECT_EQ(model.mapState().segments().size(), 2u);  // docs and a.pdf
    EXPECT_EQ(model.mapState().layoutVersion(), 1);

    map.returnTo(*tree->root());  // the same node rebuilds again
    EXPECT_EQ(model.mapState().layoutVersion(), 2);
    // Returning to the node already in focus announces all three again, 3 + 3 = 6, so it also
    // serves to rebuild the map in place.
    EXPECT_EQ(order.size(), 6u);

    // An empty folder can be entered like any other; it has no bytes to draw, yet the version
    // still goes up.
    map.activate(*empty);
    EXPECT_TRUE(model.mapState().segments().empty());
    EXPECT_EQ(model.mapState().layoutVersion(), 3);

    map.returnTo(*tree->root());
    map.clearFocus();
    EXPECT_TRUE(model.mapState().segments().empty());
    // Returning to the root made it 4 and clearing the focus 5, so dropping the focus counts as a
    // layout change too.
    EXPECT_EQ(model.mapState().layoutVersion(), 5);
}

// Calls that lead nowhere from the current focus are ignored without any error, so the test checks
// that the state has not moved.
TEST(AppModel, FocusGoesOnlyWhereTheNavigationLeads) {
    ModelFixture fixture;
    AppModel model(fixture.environment());
    TreeBuilder builder;
    FileNode* docs = builder.folder(builder.root(), "docs");
    FileNode* pdf = builder.file(docs, "a.pdf", 10);
    FileNode* bundle = builder.package(builder.root(), "Tool.app");
    FileNode* other = builder.folder(builder.root(), "other");
    auto tree = builder.finish();
    model.setTree(tree);
    MapState& map = model.mapState();
    map.showRoot(*tree->root());
    map.activate(*docs);
    ASSERT_EQ(map.focus(), docs);
    // Kept because an unchanged focus would not prove enough: refocusing the same node rebuilds
    // the layout and raises the version.
    const std::int64_t version = map.layoutVersion();

    // Neither a folder beside the focus nor one inside it is a way back, and only a root is shown
    // as one.
    map.returnTo(*other);
    map.returnTo(*pdf);
    map.showRoot(*other);
    // A file or a package is selected where it lies, never entered.
    map.activate(*bundle);
    EXPECT_EQ(map.focus(), docs);
    EXPECT_EQ(map.selected(), bundle);
    EXPECT_EQ(map.layoutVersion(), version);

    // Unlike activate, this moves the focus to the folder that holds the item, here the root, and
    // selects the item there.
    map.showInMap(*bundle);
    EXPECT_EQ(map.focus(), tree->root());
    EXPECT_EQ(map.selected(), bundle);
}

// Without a tree the sum is just 7 + 100 + 20 = 127; the tree's 1000 bytes then make it 1127.
TEST(AppModel, AccountedBytesAddsTreeHiddenAndSystemVolumes) {
    ModelFixture fixture;
    AppModel model(fixture.environment());
    ModelStates(model).setHiddenBytes(7);
    ModelStates(model).setSystemVolumes({{"/a", "/dev/disk1s2", 100}, {"/b", "/dev/disk1s3", 20}});
    EXPECT_EQ(model.accountedBytes(), 127);
    TreeBuilder builder;
    builder.file(builder.root(), "a.bin", 1000);
    model.setTree(builder.finish());
    EXPECT_EQ(model.accountedBytes(), 1127);
}

// Leftovers are told apart by path. The first app brings 100 + 30 + 5 = 135, and the second adds
// 200 alone because /shared is already counted: 335, where a plain sum would give 365.
TEST(AppModel, AppsTotalCountsASharedLeftoverOnceForTheFirstApp) {
    ModelFixture fixture;
    AppModel model(fixture.environment());
    InstalledApp first;
    first.url = "/opt/First.app";
    first.size = 100;
    first.leftovers = {{.url = "/shared", .size = 30}, {.url = "/first", .size = 5}};
    InstalledApp second;
    second.url = "/opt/Second.app";
    second.size = 200;
    second.leftovers = {{.url = "/shared", .size = 30}};
    ModelStates(model).setApps({first, second});
    EXPECT_EQ(model.appsTotalSize(), 335);
}

// The limit is inclusive: 50,000,000 bytes are shown, one byte less is not.
TEST(AppModel, VisibleCategoriesStartAtFiftyMillionBytes) {
    ModelFixture fixture;
    AppModel model(fixture.environment());
    CategoryUsage small;
    small.category = StorageCategory::photos;
    small.bytes = 49'999'999;
    CategoryUsage large;
    large.category = StorageCategory::videos;
    large.bytes = 50'000'000;
    ModelStates(model).setOverview({large, small});
    const auto visible = model.visibleCategories();
    ASSERT_EQ(visible.size(), 1u);
    EXPECT_EQ(visible[0].category, StorageCategory::videos);
}

// The longest matching mount wins, although "/" comes first in the list and contains all these
// paths. A match must end at a path separator or at the end of the path: /mnt/datax starts with
// the characters of /mnt/data but lies on "/".
TEST(AppModel, RootVolumeMatchesWholePathComponents) {
    struct Case {
        std::string root;
        std::optional<std::string> volume;
    };
    const std::vector<Case> cases = {
        {"/mnt/data2/x", "/mnt/data2"},
        {"/mnt/data/Photos", "/mnt/data"},
        {"/mnt/data", "/mnt/data"},
        {"/mnt/datax", "/"},
        {"/home/x", "/"},
    };
    for (const auto& testCase : cases) {
        ModelFixture fixture;
        fixture.volumes = {{"/", "System", 10, 1, true},
                           {"/mnt/data", "Data", 10, 1, true},
                           {"/mnt/data2", "Data2", 10, 1, true}};
        AppModel model(fixture.environment());
        TreeBuilder builder(testCase.root);
        model.setTree(builder.finish());
        const auto volume = model.rootVolume();
        // Stops here when no volume was found, because the next line dereferences the result.
        ASSERT_EQ(volume.has_value(), testCase.volume.has_value()) << testCase.root;
        EXPECT_EQ(volume->url, *testCase.volume) << testCase.root;
    }
}

// There is no fallback: a root outside the listed volumes has none, whereas startupVolume would
// take the first one.
TEST(AppModel, RootVolumeNeedsARootAndAMatchingVolume) {
    ModelFixture fixture;
    fixture.volumes = {{"/mnt/data", "Data", 10, 1, true}};
    AppModel model(fixture.environment());
    EXPECT_FALSE(model.rootVolume());
    TreeBuilder builder("/home/x");
    model.setTree(builder.finish());
    EXPECT_FALSE(model.rootVolume());
}

// The system volume stands second on purpose, so taking the first entry would fail. With no "/"
// mounted the first entry serves, and an empty list gives no value, which callers have to check
// before use.
TEST(AppModel, StartupVolumeIsTheRootMountElseTheFirst) {
    ModelFixture fixture;
    fixture.volumes = {{"/mnt/a", "A", 10, 1, false}, {"/", "System", 10, 1, true}};
    AppModel model(fixture.environment());
    EXPECT_EQ(model.startupVolume()->name, "System");
    ModelStates(model).setVolumes({{"/mnt/a", "A", 10, 1, false}, {"/mnt/b", "B", 10, 1, false}});
    EXPECT_EQ(model.startupVolume()->name, "A");
    ModelStates(model).setVolumes({});
    EXPECT_FALSE(model.startupVolume());
}

TEST(AppModel, AChosenFolderIsRememberedAndRefreshesAccess) {
    ModelFixture fixture;
    AppModel model(fixture.environment());
    model.chooseAndScan();  // cancelled
    EXPECT_TRUE(model.recents().empty());
    // The picker was asked even though nothing came of it, so the empty list is due to the
    // cancelled choice.
    ASSERT_EQ(fixture.picker->requests.size(), 1u);

    fixture.picker->answer = "/";
    // Changed after construction, so the model can report it only if choosing a folder asks for
    // the access again.
    fixture.access = Permissions::Status::granted;
    model.chooseAndScan();
    ASSERT_EQ(model.recents().size(), 1u);
    EXPECT_EQ(model.recents()[0].path, "/");
    EXPECT_EQ(model.recents()[0].name, "System");  // the volume's name
    EXPECT_EQ(model.diskAccess(), Permissions::Status::granted);
}

// Timer and mount events lead to the same comparison: the list is read again and announced only if
// it differs. The first tick finds the same volumes and stays silent; adding the stick and taking
// it away signal once each.
TEST(AppModel, VolumesFollowMountEventsAndTicksThatChangeNothingStaySilent) {
    ModelFixture fixture;
    AppModel model(fixture.environment());
    QSignalSpy spy(&model, &AppModel::volumesChanged);
    fixture.timers.tick(180'000ms);
    EXPECT_EQ(spy.count(), 0);

    fixture.volumes.push_back({"/media/ann/Stick", "Stick", 64, 32, false});
    model.refreshVolumes();  // what a mount event runs
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(model.volumes().size(), 2u);

    fixture.volumes.pop_back();
    fixture.timers.tick(180'000ms);
    EXPECT_EQ(spy.count(), 2);
    EXPECT_EQ(model.volumes().size(), 1u);
}

// Linux reports a changed mount table as an exceptional condition on this file, which is readable
// at all times; a read notifier would therefore fire without end. The notifier is a child of the
// model, which is how the test finds it and why it goes away with the model.
TEST(AppModel, WatchesTheMountTableForItsExceptionalCondition) {
    ModelFixture fixture;
    auto environment = fixture.environment();
    environment.mountTable = "/proc/self/mountinfo";
    AppModel model(environment);
    const auto notifiers = model.findChildren<QSocketNotifier*>();
    ASSERT_EQ(notifiers.size(), 1);
    EXPECT_EQ(notifiers[0]->type(), QSocketNotifier::Exception);
    EXPECT_TRUE(notifiers[0]->isEnabled());
}

}  // namespace
}  // namespace velmora
