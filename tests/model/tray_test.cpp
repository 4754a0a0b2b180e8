#include <gtest/gtest.h>
#include <stdlib.h>

#include <QSignalSpy>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <ostream>

#include "catalogue/app_trash.hpp"
#include "catalogue/catalogue_environment.hpp"
#include "model/app_model.hpp"
#include "model/home_environment.hpp"
#include "model/model_fixture.hpp"
#include "model/scan_figures.hpp"
#include "platform/trash/trash.hpp"
#include "support/environment_override.hpp"
#include "support/map_test_access.hpp"
#include "support/model_states.hpp"
#include "support/tray_impact.hpp"

namespace velmora {

// An entry can become protected after it came in only in ways a test cannot stage in time; this
// puts protected entries in the tray past its rules so the move's own check can be seen.
struct TrayTestAccess {
    static void assignPastTheRules(AppModel& model, const AppModel::NodeList& nodes) {
        TrayState& tray = model.trayState();
        tray.tray_ = CleanupTray([](const FileNode&) { return Insight{}; });
        for (FileNode* node : nodes) {
            tray.tray_.add(*node);
        }
        emit model.trayChanged();
    }
};

namespace {

using testing::Figures;
using testing::figuresOf;
using testing::homeEnvironment;
using testing::ModelFixture;
using namespace std::chrono_literals;

void writeFile(const std::string& path, std::size_t bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path) << std::string(bytes, 'x');
}

std::vector<std::string> names(const std::vector<FileNode*>& nodes) {
    std::vector<std::string> result;
    for (const FileNode* node : nodes) {
        result.emplace_back(node->name());
    }
    return result;
}

using Names = std::vector<std::string>;

// A model that scanned the fixture's folder, which is the account's home; its Trash is the
// home's own .local/share/Trash, where both the Trash and the classifier look for it.
struct TrayModel {
    explicit TrayModel(const std::vector<std::pair<std::string, std::size_t>>& files) {
        for (const auto& [path, bytes] : files) {
            writeFile(fixture.folder / path, bytes);
        }
        dataHome.emplace("XDG_DATA_HOME", fixture.folder / ".local/share");
        ModelEnvironment environment = homeEnvironment(fixture);
        environment.trash = std::make_shared<const Trash>(TrashOwner::current());
        model = std::make_unique<AppModel>(environment);
        model->startScan(fixture.folder.path());
        fixture.runner.drain();
    }

    FileNode* node(const std::string& path) const {
        return model->nodeForURL(fixture.folder / path);
    }
    // Scans the fixture's folder again, `times` times.
    void rescan(int times = 1) {
        for (int scan = 0; scan < times; ++scan) {
            model->startScan(fixture.folder.path());
            fixture.runner.drain();
        }
    }
    bool inTrash(const std::string& name) const {
        return std::filesystem::exists(fixture.folder / (".local/share/Trash/files/" + name));
    }

    ModelFixture fixture;
    std::optional<testing::EnvironmentOverride> dataHome;
    std::unique_ptr<AppModel> model;
};

TEST(Tray, ProtectedItemsAreRefusedAndReportedOnlyWhenAsked) {
    TrayModel t({{".local/share/Trash/files/old.txt", 10},
                 {".local/share/Trash/files/older.txt", 10},
                 {"docs/a.txt", 10}});
    AppModel& model = *t.model;
    FileNode* old = t.node(".local/share/Trash/files/old.txt");
    ASSERT_NE(old, nullptr);

    EXPECT_FALSE(model.addToTray(*old, false));
    EXPECT_FALSE(model.protectedItem());
    EXPECT_FALSE(model.addToTray(*old, true));
    ASSERT_TRUE(model.protectedItem());
    EXPECT_EQ(model.protectedItem()->name, "old.txt");
    EXPECT_TRUE(model.protectedItem()->insight.isProtected());
    EXPECT_TRUE(model.tray().empty());

    model.setTray({t.node("docs/a.txt"), old});
    EXPECT_EQ(names(model.tray()), (Names{"a.txt"})) << "assigning keeps the rules too";
    model.setTray({});
    EXPECT_TRUE(model.addToTray(*model.root(), true)) << "the root is ignored, not refused";
    EXPECT_TRUE(model.tray().empty());

    // A drop of three items whose first and third are protected: only the first is reported.
    ModelStates(model).setProtectedItem(std::nullopt);
    QSignalSpy reported(&model, &AppModel::protectedItemChanged);
    model.addURLsToTray({t.fixture.folder / ".local/share/Trash/files/older.txt",
                         t.fixture.folder / "docs/a.txt", t.fixture.folder / "elsewhere.txt",
                         t.fixture.folder / ".local/share/Trash/files/old.txt"});
    EXPECT_EQ(reported.count(), 1);
    EXPECT_EQ(model.protectedItem()->name, "older.txt");
    EXPECT_EQ(names(model.tray()), (Names{"a.txt"}));
    EXPECT_TRUE(model.isInTray(*t.node("docs/a.txt")));

    // Explaining gives a new record every time, for any item.
    model.explainProtection(*t.node("docs/a.txt"));
    const QUuid first = model.protectedItem()->id;
    model.explainProtection(*t.node("docs/a.txt"));
    EXPECT_NE(model.protectedItem()->id, first);
    EXPECT_FALSE(model.protectedItem()->insight.isProtected());
}

// A folder whose answer does not cover its contents is refused when a protected item lies
// inside: moving it would move that item too. Every way into the tray and the move's own check
// refuse it, and the explanation names what inside is protected.
TEST(Tray, AFolderHoldingAProtectedItemIsRefusedAsTheItemIs) {
    struct Case {
        std::string folder;
        std::vector<std::pair<std::string, std::size_t>> files;
        std::optional<std::string> named;  // nothing: the folder stays addable
    };
    const std::vector<Case> cases = {
        {".config",
         {{".config/gcloud/credentials.db", 10}, {".config/editor/settings.ini", 5000}},
         "“gcloud”"},
        {".local", {{".local/share/keyrings/login.keyring", 10}}, "“share/keyrings”"},
        {".local", {{".local/share/Trash/files/old.txt", 10}}, "“share/Trash”"},
        // The keyrings and the Trash, not the data folder holding them nor the Trash's parts.
        {".local",
         {{".local/share/keyrings/login.keyring", 5000}, {".local/share/Trash/files/old.txt", 10}},
         "won't delete: “share/keyrings”, “share/Trash”."},
        // The pieces of a package are protected as pieces; the package goes whole.
        {"Projects", {{"Projects/Tool.app/Contents/MacOS/tool", 10}}, std::nullopt},
        // An answer that covers everything inside holds for the contents too.
        {".cache", {{".cache/thumbnails/large/a.png", 10}}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        TrayModel t(c.files);
        AppModel& model = *t.model;
        FileNode* folder = t.node(c.folder);
        ASSERT_NE(folder, nullptr);
        if (!c.named) {
            EXPECT_TRUE(model.addToTray(*folder, true));
            EXPECT_EQ(model.tray(), AppModel::NodeList{folder});
            continue;
        }
        EXPECT_FALSE(model.classify(*folder).isProtected()) << "the folder itself is not";
        EXPECT_FALSE(model.addToTray(*folder, true));
        EXPECT_TRUE(model.tray().empty());
        ASSERT_TRUE(model.protectedItem());
        EXPECT_TRUE(model.protectedItem()->insight.isProtected());
        EXPECT_NE(shownText(model.protectedItem()->insight.explanation).find(*c.named),
                  std::string::npos)
            << shownText(model.protectedItem()->insight.explanation);

        // A drop, and the move's own check of an entry that got in by assignment.
        ModelStates(model).setProtectedItem(std::nullopt);
        model.addURLsToTray({t.fixture.folder / c.folder});
        EXPECT_TRUE(model.tray().empty());
        EXPECT_TRUE(model.protectedItem());
        TrayTestAccess::assignPastTheRules(model, {folder});
        model.moveTrayToTrash();
        EXPECT_TRUE(std::filesystem::exists(t.fixture.folder / c.folder));
        EXPECT_EQ(t.node(c.folder), folder) << "still in the tree";
        EXPECT_TRUE(model.errorMessage());
    }
}

// Once the protected item has left the tree (an uninstall took it), the folder is addable.
TEST(Tray, AFolderIsAddableOnceItsProtectedItemIsGone) {
    TrayModel t({{".config/gcloud/credentials.db", 10},
                 {".config/editor/settings.ini", 5000},
                 {".config/other/a.ini", 10}});
    AppModel& model = *t.model;
    FileNode* gcloud = t.node(".config/gcloud");
    ASSERT_FALSE(model.addToTray(*t.node(".config"), false));
    std::filesystem::remove_all(t.fixture.folder / ".config/gcloud");
    model.removeTrashedNodes({gcloud});
    EXPECT_TRUE(model.addToTray(*t.node(".config"), false));
}

TEST(Tray, RemovingAFileInsideATrayedFolderGivesBackTheRest) {
    TrayModel t({{"F/A/B/f", 400}, {"F/A/B/g", 300}, {"F/A/a", 200}, {"F/top", 100}});
    AppModel& model = *t.model;
    model.addToTray(*t.node("F"), true);
    QSignalSpy tray(&model, &AppModel::trayChanged);
    model.removeFromTray(*t.node("F/A/B/f"));
    EXPECT_EQ(names(model.tray()), (Names{"g", "a", "top"}));
    EXPECT_FALSE(model.isInTray(*t.node("F/A/B/f")));
    EXPECT_GE(tray.count(), 1);
}

TEST(Tray, AllDuplicatesLeaveTheNewestCopyOfEachGroup) {
    TrayModel t({{"one.bin", 10}, {"two.bin", 10}, {"three.bin", 10}});
    AppModel& model = *t.model;
    ModelStates(model).setDuplicateGroups(
        {{"g", {t.node("one.bin"), t.node("two.bin"), t.node("three.bin")}}});
    model.trayAllDuplicates();
    EXPECT_EQ(names(model.tray()), (Names{"two.bin", "three.bin"}));
    const auto impact = testing::impactByVerdict(
        model.tray(), [&model](const FileNode& node) { return model.classifyForTray(node); });
    ASSERT_EQ(impact.size(), 1u);
    EXPECT_EQ(impact.begin()->second.count, 2);
}

TEST(MoveToTrash, MovesWhatIsInPlaceNamesTheRestAndUpdatesEveryList) {
    TrayModel t({{"junk/a.bin", 50'000},
                 {"junk/sub/b.bin", 30'000},
                 {"changed.txt", 100},
                 {"docs/keep.txt", 1'000},
                 {".local/share/Trash/files/old.txt", 100}});
    AppModel& model = *t.model;
    FileNode* root = model.root();
    FileNode* junk = t.node("junk");
    const std::int64_t rootBefore = root->size();
    const std::int64_t junkSize = junk->size();
    MapTestAccess::focusOn(model.mapState(), t.node("junk/sub"));
    model.mapState().setSelected(t.node("junk/a.bin"));
    model.mapState().setHovered(t.node("junk/sub/b.bin"));
    ModelStates(model).setSearchResults({t.node("junk/a.bin"), t.node("docs/keep.txt")});
    ModelStates(model).setDuplicateGroups(
        {{"pair", {t.node("junk/a.bin"), t.node("docs/keep.txt")}}});
    ASSERT_TRUE(model.addToTray(*junk, true));
    ASSERT_TRUE(model.addToTray(*t.node("changed.txt"), true));
    // Only a list handed in whole can hold a protected item; the move classifies again.
    AppModel::NodeList tray = model.tray();
    tray.push_back(t.node(".local/share/Trash/files/old.txt"));
    TrayTestAccess::assignPastTheRules(model, tray);
    std::filesystem::remove(t.fixture.folder / "changed.txt");
    std::filesystem::create_directory(t.fixture.folder / "changed.txt");
    const auto version = model.mapState().layoutVersion();
    t.fixture.calls.clear();
    QSignalSpy suggestions(&model, &AppModel::suggestionsChanged);
    QSignalSpy overview(&model, &AppModel::overviewChanged);

    model.moveTrayToTrash();

    EXPECT_TRUE(t.inTrash("junk"));
    EXPECT_FALSE(std::filesystem::exists(t.fixture.folder / "junk"));
    EXPECT_TRUE(std::filesystem::exists(t.fixture.folder / ".local/share/Trash/files/old.txt"));
    EXPECT_EQ(model.lastFreed(), junkSize);
    EXPECT_EQ(model.errorMessage(),
              QString("These items couldn't be moved to the Trash: changed.txt (it changed since "
                      "the scan), old.txt (it is protected)."));
    EXPECT_TRUE(model.tray().empty());
    EXPECT_EQ(root->child("junk"), nullptr);
    EXPECT_NE(root->child("changed.txt"), nullptr) << "a failed item stays in the tree";
    // The home's Trash lies in the scanned folder: the moved folder is counted there now.
    EXPECT_EQ(t.node(".local/share/Trash/files/junk"), junk);
    const FileNode* info = t.node(".local/share/Trash/info/junk.trashinfo");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(root->size(), rootBefore + info->size());
    EXPECT_EQ(model.focus(), root);
    EXPECT_EQ(model.mapState().selected(), nullptr);
    EXPECT_EQ(model.mapState().hovered(), nullptr);
    EXPECT_EQ(names(model.searchResults()), (Names{"keep.txt"}));
    EXPECT_TRUE(model.duplicateGroups().empty());
    for (const FileNode* file : model.largestFiles()) {
        EXPECT_NE(file->name(), "a.bin");
    }
    EXPECT_EQ(suggestions.count(), 1);
    EXPECT_EQ(overview.count(), 1);
    EXPECT_GT(model.mapState().layoutVersion(), version);
    EXPECT_EQ(t.fixture.calls, (std::vector<std::string>{"volumes"}));
}

// Moved bytes are counted where they now are: in a scan of the home, an item moved to the Trash
// is still in the home, in its Trash, until the Trash is emptied. Every figure after the move is
// the one a new scan shows; one that left the scanned folder is gone from every figure.
TEST(MoveToTrash, EveryFigureAfterAMoveIsTheOneANewScanShows) {
    struct Case {
        std::string scanned;  // below the home
        std::vector<std::pair<std::string, std::size_t>> files;
    };
    const std::vector<Case> cases = {
        {"",
         {{"junk/a.bin", 50'000}, {"keep/b.bin", 9'000}, {".local/share/Trash/files/old", 8'000}}},
        // The Trash's folders are made by the move itself.
        {"", {{"junk/a.bin", 50'000}, {"keep/b.bin", 9'000}}},
        // The Trash lies outside the scanned folder.
        {"docs", {{"docs/junk/a.bin", 50'000}, {"docs/keep/b.bin", 9'000}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.files.size());
        TrayModel t(c.files);
        AppModel& model = *t.model;
        const std::string scanned = t.fixture.folder / c.scanned;
        const std::string prefix = c.scanned.empty() ? "" : c.scanned + "/";
        for (int scan = 0; scan < 2; ++scan) {  // the first one's record is the baseline
            model.startScan(scanned);
            t.fixture.runner.drain();
        }
        ASSERT_TRUE(model.baselineTotal());
        ASSERT_TRUE(model.addToTray(*t.node(prefix + "junk"), true));

        model.moveTrayToTrash();
        ASSERT_TRUE(t.inTrash("junk"));
        ASSERT_TRUE(model.addToTray(*t.node(prefix + "keep"), true));
        const Figures afterMove = figuresOf(model);

        model.startScan(scanned);
        t.fixture.runner.drain();
        ASSERT_TRUE(model.addToTray(*t.node(prefix + "keep"), true));
        EXPECT_EQ(afterMove, figuresOf(model));
    }
}

// The paths below the scanned folder that a new name search for `text` lists, in order.
std::vector<std::string> foundPaths(TrayModel& t, const char* text) {
    AppModel& model = *t.model;
    model.setSearchText(QString::fromUtf8(text));
    model.runSearch();
    t.fixture.timers.tick(180ms);
    t.fixture.runner.drain();
    std::vector<std::string> paths;
    for (const FileNode* node : model.searchResults()) {
        paths.push_back(node->url().substr(t.fixture.folder.path().size()));
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

// An uninstall says where each item it moved landed: in a trash inside the scanned folder the
// items are counted there, as after a tray move; erased for good before the uninstall ends, they
// are gone from it, and the trash's folders stay as the disk keeps them. Every figure, and the
// name search, is the one a new scan shows.
TEST(MoveToTrash, AnUninstallIntoATrashInsideTheScanLeavesTheFiguresOfANewScan) {
    struct Case {
        const char* what;
        bool trashBefore;  // the Trash was there at the scan; else the uninstall made it
        bool erase;
    };
    const Case cases[] = {
        {"kept in the Trash", true, false},
        {"erased for good", true, true},
        {"erased from a Trash the uninstall made", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::pair<std::string, std::size_t>> files = {
            {"Applications/Tool/tool.bin", 60'000},
            {".config/tool/settings", 7'000},
            {"keep/b.bin", 9'000}};
        if (c.trashBefore) {
            files.emplace_back(".local/share/Trash/files/old tool notes", 8'000);
        }
        TrayModel t(files);
        AppModel& model = *t.model;
        t.rescan(2);  // the model's stores settle in the folder; the first record is the baseline
        const std::string tool = t.fixture.folder / "Applications/Tool";
        CatalogueEnvironment catalogue;
        catalogue.trash = TrashOwner::current();
        AppCatalog::Outcome outcome;
        ASSERT_TRUE(AppCatalog::trashItem(catalogue, tool, 60'000, outcome));
        ASSERT_TRUE(
            AppCatalog::trashItem(catalogue, t.fixture.folder / ".config/tool", 7'000, outcome));
        if (c.erase) {
            const AppCatalog::EraseSummary erased =
                AppCatalog::eraseForGood(catalogue, outcome.inTrash);
            ASSERT_TRUE(erased.failed.empty());
            outcome.erased = erased.erased;
            outcome.inTrash.clear();
        }
        InstalledApp app;
        app.url = tool;
        app.name = "Tool";
        ModelStates(model).setApps({app});
        t.fixture.calls.clear();

        model.appUninstalled(app, outcome);
        t.fixture.runner.drain();
        EXPECT_EQ(t.inTrash("Tool"), !c.erase);
        EXPECT_EQ(t.node(".local/share/Trash/files/tool") != nullptr, !c.erase);
        EXPECT_NE(std::find(t.fixture.calls.begin(), t.fixture.calls.end(), "volumes"),
                  t.fixture.calls.end())
            << "the volumes are published again";
        const Figures afterUninstall = figuresOf(model);
        const std::vector<std::string> foundAfterUninstall = foundPaths(t, "tool");

        t.rescan();
        EXPECT_EQ(afterUninstall, figuresOf(model));
        EXPECT_EQ(foundAfterUninstall, foundPaths(t, "tool"));
    }
}

// Another program emptied the Trash after a move: a new move of an item of the same name takes
// that name again, and the tree holds it once, as a new scan does.
TEST(MoveToTrash, AfterTheTrashWasEmptiedElsewhereANameIsCountedOnce) {
    TrayModel t({{"a/junk/one.bin", 30'000},
                 {"b/junk/two.bin", 20'000},
                 {".local/share/Trash/files/old", 1'000}});
    AppModel& model = *t.model;
    t.rescan(2);
    ASSERT_TRUE(model.addToTray(*t.node("a/junk"), true));
    model.moveTrayToTrash();
    ASSERT_TRUE(t.inTrash("junk"));
    const std::string trash = t.fixture.folder / ".local/share/Trash";
    std::filesystem::remove_all(trash + "/files/junk");
    std::filesystem::remove(trash + "/info/junk.trashinfo");

    ASSERT_TRUE(model.addToTray(*t.node("b/junk"), true));
    model.moveTrayToTrash();
    ASSERT_TRUE(t.inTrash("junk"));
    const FileNode* files = t.node(".local/share/Trash/files");
    ASSERT_NE(files, nullptr);
    EXPECT_EQ(names({files->children().begin(), files->children().end()}), (Names{"junk", "old"}));
    const Figures afterMove = figuresOf(model);

    t.rescan();
    EXPECT_EQ(afterMove, figuresOf(model));
}

TEST(MoveToTrash, AnEmptyTrayOnlyRefreshesTheVolumes) {
    TrayModel t({{"a.txt", 10}});
    AppModel& model = *t.model;
    t.fixture.calls.clear();
    QSignalSpy suggestions(&model, &AppModel::suggestionsChanged);
    model.moveTrayToTrash();
    EXPECT_EQ(model.lastFreed(), 0);
    EXPECT_FALSE(model.errorMessage());
    EXPECT_EQ(suggestions.count(), 0);
    EXPECT_EQ(t.fixture.calls, (std::vector<std::string>{"volumes"}));
}

TEST(MoveToTrash, WaitsForARunningSearchAndMovesWhatWasConfirmed) {
    TrayModel t({{"a.txt", 10'000}, {"b.txt", 20'000}, {"c.txt", 30'000}});
    AppModel& model = *t.model;
    const std::int64_t confirmedBytes = t.node("a.txt")->size();
    model.addToTray(*t.node("a.txt"), true);
    model.setSearchText("txt");
    model.runSearch();
    t.fixture.timers.tick(180ms);
    ASSERT_EQ(t.fixture.runner.pending(), 1u);

    model.moveTrayToTrash();
    EXPECT_TRUE(model.isMovingToTrash());
    EXPECT_TRUE(std::filesystem::exists(t.fixture.folder / "a.txt")) << "the search reads the tree";
    model.moveTrayToTrash();  // ignored: it would hide the first move's figure
    model.addToTray(*t.node("b.txt"), true);

    t.fixture.runner.run();  // the search ends, its result is dropped, then the move runs
    EXPECT_FALSE(model.isMovingToTrash());
    EXPECT_TRUE(model.searchResults().empty());
    EXPECT_TRUE(t.inTrash("a.txt"));
    EXPECT_FALSE(t.inTrash("b.txt"));
    EXPECT_EQ(names(model.tray()), (Names{"b.txt"})) << "added while waiting: stays";
    EXPECT_EQ(model.lastFreed(), confirmedBytes);
}

TEST(MoveToTrash, ANewScanWhileWaitingCancelsTheMove) {
    TrayModel t({{"a.txt", 10}});
    AppModel& model = *t.model;
    model.addToTray(*t.node("a.txt"), true);
    model.setSearchText("a");
    model.runSearch();
    t.fixture.timers.tick(180ms);
    model.moveTrayToTrash();
    model.startScan(t.fixture.folder / ".local");
    t.fixture.runner.drain();
    EXPECT_TRUE(std::filesystem::exists(t.fixture.folder / "a.txt"));
    EXPECT_FALSE(model.isMovingToTrash());
}

}  // namespace
}  // namespace velmora
