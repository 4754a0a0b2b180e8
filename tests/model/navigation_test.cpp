/*
 * Drives an `AppModel` through moving around the map, searching by name and searching for
 * duplicates. The navigation and name tests hand it a tree built by a helper, while the duplicate
 * tests scan real files in a temporary folder. Timers and background work belong to the fixture,
 * so a search moves on only when a test ticks its timer or runs its job. The tests of replaced and
 * cancelled searches rest on that order: the old job is still run, and must leave the model as it
 * was.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <filesystem>
#include <fstream>

#include "model/app_model.hpp"
#include "model/home_environment.hpp"
#include "model/model_fixture.hpp"
#include "support/map_test_access.hpp"
#include "support/rooted_tree.hpp"

namespace velmora {
namespace {

using testing::homeEnvironment;
using testing::ModelFixture;
using testing::RootedTree;
using namespace std::chrono_literals;

using Tool = AppModel::Tool;

// Showing a node leads to the map, and so does activating a folder. Activating a file or a package
// changes only the selection and leaves both the tool and the focus alone.
TEST(Navigation, ActivateAndShowInMapFollowWhatWasClicked) {
    ModelFixture fixture;
    AppModel model(fixture.environment());
    RootedTree tree("/scan");
    FileNode* docs = tree.folder("docs");
    FileNode* deep = tree.folder("docs/a/b");
    FileNode* file = tree.file("docs/a/b/report.pdf", 10);
    FileNode* app = tree.package("Tool.app");
    tree.file("Tool.app/Contents/main", 5);
    model.setTree(tree.finish());
    FileNode* root = tree.root();

    struct Case {
        const char* label;
        bool showInMap;
        FileNode* node;
        FileNode* focus;
        FileNode* selected;
        Tool tool;
    };
    const std::vector<Case> cases = {
        {"activate a file selects it", false, file, root, file, Tool::overview},
        {"activate a package selects it, never enters", false, app, root, app, Tool::overview},
        {"activate a folder enters it", false, docs, docs, nullptr, Tool::map},
        {"show a file: its folder with it selected", true, file, deep, file, Tool::map},
        {"show a deep folder: it, nothing selected", true, deep, deep, nullptr, Tool::map},
        {"show a package: its folder with it selected", true, app, root, app, Tool::map},
    };
    for (const Case& test : cases) {
        model.setTool(Tool::overview);
        MapTestAccess::focusOn(model.mapState(), root);
        // Each row starts from a selection it has to change: nothing for the rows about `file`,
        // and `file` for the others. Entering `docs` expects no selection, so it would pass
        // without clearing anything if none were set here.
        model.mapState().setSelected(file == test.node ? nullptr : file);
        if (test.showInMap) {
            model.showInMap(*test.node);
        } else {
            model.activate(*test.node);
        }
        EXPECT_EQ(model.focus(), test.focus) << test.label;
        EXPECT_EQ(model.mapState().selected(), test.selected) << test.label;
        EXPECT_EQ(model.tool(), test.tool) << test.label;
    }
}

TEST(Navigation, ZoomOutClimbsToTheRootAndStopsThere) {
    ModelFixture fixture;
    AppModel model(fixture.environment());
    model.mapState().zoomOut();  // no tree: nothing happens
    EXPECT_EQ(model.focus(), nullptr);

    RootedTree tree("/scan");
    // Two levels below the root: the first zoom out reaches "a", the second "/scan", and the third
    // is the one that has to stop.
    FileNode* inner = tree.folder("a/b");
    tree.file("a/b/f", 4);
    model.setTree(tree.finish());
    MapTestAccess::focusOn(model.mapState(), inner);
    model.mapState().zoomOut();
    EXPECT_EQ(model.focus(), inner->parent());
    model.mapState().zoomOut();
    EXPECT_EQ(model.focus(), tree.root());
    // The same focus before and after would not tell a rebuilt view from an untouched one; the
    // version does.
    const auto version = model.mapState().layoutVersion();
    model.mapState().zoomOut();
    EXPECT_EQ(model.focus(), tree.root());
    EXPECT_EQ(model.mapState().layoutVersion(), version) << "at the root nothing is rebuilt";
}

// A slash at the end makes no difference, but upper and lower case do. A path outside the scanned
// root finds nothing, even when the rest of it matches a file in the tree.
TEST(Navigation, NodeForURLNeedsATreeAndExactNames) {
    ModelFixture fixture;
    AppModel model(fixture.environment());
    EXPECT_EQ(model.nodeForURL("/scan"), nullptr);
    RootedTree tree("/scan");
    FileNode* file = tree.file("Docs/Report.pdf", 4);
    model.setTree(tree.finish());
    EXPECT_EQ(model.nodeForURL("/scan/"), tree.root());
    EXPECT_EQ(model.nodeForURL("/scan/Docs/Report.pdf"), file);
    EXPECT_EQ(model.nodeForURL("/scan/docs/report.pdf"), nullptr);
    EXPECT_EQ(model.nodeForURL("/elsewhere/Docs/Report.pdf"), nullptr);
}

// A model holding a small tree of named files, for the searches.
struct SearchModel {
    SearchModel() : model(fixture.environment()) {
        RootedTree tree("/scan");
        tree.file("apple.txt", 30);
        tree.file("apricot.txt", 20);
        tree.file("banana.txt", 10);
        model.setTree(tree.finish());
    }
    // Text that is not blank then waits for the 180 ms timer, which queues the job; blank text is
    // dealt with within this call.
    void type(const char* text) {
        model.setSearchText(QString::fromUtf8(text));
        model.runSearch();
    }
    std::vector<std::string> results() const {
        std::vector<std::string> names;
        for (const FileNode* node : model.searchResults()) {
            names.emplace_back(node->name());
        }
        return names;
    }

    // Must stay declared before `model`: members are initialised in this order, and the model is
    // built from the fixture's environment, whose callbacks point back into the fixture.
    // Destruction runs the other way, so the model goes first.
    ModelFixture fixture;
    AppModel model;
};

// "ap" fits both apple.txt and apricot.txt, "apr" only the second, so the result tells which text
// was searched.
TEST(NameSearch, TypingWithinThePauseSearchesOnceForTheFinalText) {
    SearchModel s;
    s.type("ap");
    // Held here because the next `type` puts another task in its place, and the first one must
    // then be found cancelled.
    const auto first = s.model.searchTask();
    s.type("apr");
    ASSERT_TRUE(first && s.model.searchTask());
    EXPECT_TRUE(first->isCancelled());
    EXPECT_EQ(s.fixture.runner.pending(), 0u) << "nothing searches before the pause";

    // This ticks every live 180 ms timer, so a timer left over from "ap" would queue a second job
    // and the count below would be 2.
    EXPECT_TRUE(s.fixture.timers.tick(180ms));
    EXPECT_EQ(s.fixture.runner.pending(), 1u) << "one background search, for the final text";
    s.fixture.runner.run();
    EXPECT_EQ(s.results(), (std::vector<std::string>{"apricot.txt"}));
    EXPECT_TRUE(s.model.searchTask()->isFinished());
}

TEST(NameSearch, BlankTextClearsAtOnceAndSurroundingSpacesAreTrimmed) {
    SearchModel s;
    s.type("  banana\t");
    s.fixture.timers.tick(180ms);
    s.fixture.runner.drain();
    EXPECT_EQ(s.results(), (std::vector<std::string>{"banana.txt"}));

    // Watches only from here on, so the first search's results are not counted. No timer is ticked
    // and no job run afterwards: the list is emptied, and the change signalled, inside `type`.
    QSignalSpy results(&s.model, &AppModel::searchResultsChanged);
    s.type(" \t ");
    EXPECT_EQ(results.count(), 1);
    EXPECT_TRUE(s.model.searchResults().empty());
}

TEST(NameSearch, AResultThatArrivesAfterANewerSearchStartedIsDropped) {
    SearchModel s;
    s.type("apple");
    // Queues the job for "apple". The next `type` replaces the search but does not take that job
    // out of the runner, so it still runs and nothing of it may reach the list.
    s.fixture.timers.tick(180ms);
    s.type("banana");  // the first search already runs in the background
    s.fixture.runner.run();
    EXPECT_TRUE(s.results().empty()) << "the first search's list is dropped";
    s.fixture.timers.tick(180ms);
    s.fixture.runner.run();
    EXPECT_EQ(s.results(), (std::vector<std::string>{"banana.txt"}));
}

TEST(NameSearch, ANewScanDropsTheRunningSearch) {
    SearchModel s;
    s.type("apple");
    s.fixture.timers.tick(180ms);
    const std::string target = s.fixture.folder / "target";
    std::filesystem::create_directories(target);
    // The scan's own job is still waiting when the list is checked, so it is the start of the
    // scan, not its end, that drops the search.
    s.model.startScan(target);
    // The search's job comes first, then the scan's.
    s.fixture.runner.run();
    EXPECT_TRUE(s.model.searchResults().empty());
}

// Two identical files of 2 MiB and a small one, scanned into a model.
struct DuplicatesModel {
    DuplicatesModel() : model(homeEnvironment(fixture)) {
        const std::string root = fixture.folder / "scan";
        // The copies have the same name, size and bytes in two folders; 2 << 20 is 2,097,152
        // bytes. The folders are made first because `std::ofstream` does not create them.
        for (const char* name : {"one/copy.bin", "two/copy.bin"}) {
            std::filesystem::create_directories(
                std::filesystem::path(root + "/" + name).parent_path());
            std::ofstream(root + "/" + name) << std::string(2 << 20, 'd');
        }
        std::ofstream(root + "/small.txt") << "small";
        model.startScan(root);
        // Runs the scan to its end and leaves the runner empty, so the next job a test runs is the
        // duplicate search it starts.
        fixture.runner.drain();
    }

    ModelFixture fixture;
    AppModel model;
};

TEST(DuplicateSearchInModel, FindsTheCopiesOfATemporaryTree) {
    DuplicatesModel d;
    ASSERT_NE(d.model.root(), nullptr);
    d.model.startDuplicateSearch();
    // The job is queued but has not run: the state already says running, with the bar at 0.
    EXPECT_TRUE(d.model.duplicateState().isRunning());
    EXPECT_EQ(d.model.duplicateState().fraction, 0);
    ASSERT_TRUE(d.model.duplicateCancel());
    // Running the job also processes the event loop, so its groups and final state have arrived
    // when this returns.
    d.fixture.runner.run();
    EXPECT_EQ(d.model.duplicateState().state, AppModel::DuplicateState::Case::finished);
    ASSERT_EQ(d.model.duplicateGroups().size(), 1u);
    EXPECT_EQ(d.model.duplicateGroups()[0].files.size(), 2u);
    EXPECT_TRUE(d.model.duplicateTask()->isFinished());
}

TEST(DuplicateSearchInModel, SaysHowManyCandidatesWereLeftOutAsProtected) {
    ModelFixture fixture;
    AppModel model(homeEnvironment(fixture));
    // The home's Trash: two identical files the program must never offer.
    const std::string trash = fixture.folder / ".local/share/Trash/files";
    std::filesystem::create_directories(trash);
    for (const char* name : {"/a.bin", "/b.bin"}) {
        std::ofstream(trash + name) << std::string(2 << 20, 't');
    }
    // The scan starts at the home itself, which puts the Trash inside the tree. Its two files
    // would make a group; instead no group is offered and both are counted.
    model.startScan(fixture.folder.path());
    fixture.runner.drain();
    model.startDuplicateSearch();
    fixture.runner.run();
    EXPECT_EQ(model.duplicateState().state, AppModel::DuplicateState::Case::finished);
    EXPECT_TRUE(model.duplicateGroups().empty());
    EXPECT_EQ(model.duplicateState().protectedLeftOut, 2);

    // The same search over ordinary files gives 0, so the count is not simply that of the
    // candidates.
    DuplicatesModel d;
    d.model.startDuplicateSearch();
    d.fixture.runner.run();
    EXPECT_EQ(d.model.duplicateState().protectedLeftOut, 0);
}

TEST(DuplicateSearchInModel, CancellingKeepsTheEarlierGroupsAndDropsTheResult) {
    DuplicatesModel d;
    d.model.startDuplicateSearch();
    d.fixture.runner.run();
    const auto earlier = d.model.duplicateGroups();
    ASSERT_EQ(earlier.size(), 1u);

    d.model.startDuplicateSearch();
    // The state goes back at once, but the job stays in the runner. Running it below stands for a
    // search that ends after it was cancelled.
    d.model.cancelDuplicates();
    EXPECT_EQ(d.model.duplicateState().state, AppModel::DuplicateState::Case::notStarted);
    QSignalSpy groups(&d.model, &AppModel::duplicateGroupsChanged);
    d.fixture.runner.run();
    EXPECT_EQ(groups.count(), 0);
    EXPECT_EQ(d.model.duplicateGroups(), earlier);
    EXPECT_EQ(d.model.duplicateState().state, AppModel::DuplicateState::Case::notStarted);
}

TEST(DuplicateSearchInModel, AReplacedSearchsReportsNeverMoveTheNewOnesBar) {
    DuplicatesModel d;
    d.model.startDuplicateSearch();
    d.model.startDuplicateSearch();
    // The spies are made after both starts, so they count only what the jobs bring about, not the
    // changes from starting.
    QSignalSpy state(&d.model, &AppModel::duplicateStateChanged);
    QSignalSpy groups(&d.model, &AppModel::duplicateGroupsChanged);
    d.fixture.runner.run(0);  // the first search reports up to 1.0 and returns its groups
    EXPECT_EQ(state.count(), 0);
    EXPECT_EQ(groups.count(), 0);
    EXPECT_EQ(d.model.duplicateState().fraction, 0);
    EXPECT_TRUE(d.model.duplicateState().isRunning());

    // The first job has left the queue, so index 0 is now the second search, the one whose result
    // counts.
    d.fixture.runner.run(0);
    EXPECT_EQ(d.model.duplicateState().state, AppModel::DuplicateState::Case::finished);
    EXPECT_EQ(groups.count(), 1);
}

TEST(DuplicateSearchInModel, NothingStartsWithoutATree) {
    ModelFixture fixture;
    AppModel model(fixture.environment());
    // Without a tree the call changes no state and queues no job.
    model.startDuplicateSearch();
    EXPECT_EQ(model.duplicateState().state, AppModel::DuplicateState::Case::notStarted);
    EXPECT_EQ(fixture.runner.pending(), 0u);
}

}  // namespace
}  // namespace velmora
