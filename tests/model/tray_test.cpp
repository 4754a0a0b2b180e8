#include <gtest/gtest.h>
#include <stdlib.h>

#include <QSignalSpy>
#include <filesystem>
#include <fstream>
#include <optional>

#include "model/app_model.hpp"
#include "model/home_environment.hpp"
#include "model/model_fixture.hpp"
#include "platform/trash/trash.hpp"
#include "support/environment_override.hpp"

namespace velmora {
namespace {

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
// fixture's data/Trash, as XDG_DATA_HOME says.
struct TrayModel {
    explicit TrayModel(const std::vector<std::pair<std::string, std::size_t>>& files) {
        for (const auto& [path, bytes] : files) {
            writeFile(fixture.folder / path, bytes);
        }
        dataHome.emplace("XDG_DATA_HOME", fixture.folder / "data");
        ModelEnvironment environment = homeEnvironment(fixture);
        environment.trash = std::make_shared<const Trash>(TrashOwner::current());
        model = std::make_unique<AppModel>(environment);
        model->startScan(fixture.folder.path());
        fixture.runner.drain();
    }

    FileNode* node(const std::string& path) const {
        return model->nodeForURL(fixture.folder / path);
    }
    bool inTrash(const std::string& name) const {
        return std::filesystem::exists(fixture.folder / ("data/Trash/files/" + name));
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
    EXPECT_TRUE(model.addToTray(*model.root(), true)) << "the root is ignored, not refused";
    EXPECT_TRUE(model.tray().empty());

    // A drop of three items whose first and third are protected: only the first is reported.
    model.setProtectedItem(std::nullopt);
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
    model.setDuplicateGroups({{"g", {t.node("one.bin"), t.node("two.bin"), t.node("three.bin")}}});
    model.trayAllDuplicates();
    EXPECT_EQ(names(model.tray()), (Names{"two.bin", "three.bin"}));
    const auto impact = model.trayByVerdict();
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
    model.setFocus(t.node("junk/sub"));
    model.setSelected(t.node("junk/a.bin"));
    model.setHovered(t.node("junk/sub/b.bin"));
    model.setSearchResults({t.node("junk/a.bin"), t.node("docs/keep.txt")});
    model.setDuplicateGroups({{"pair", {t.node("junk/a.bin"), t.node("docs/keep.txt")}}});
    ASSERT_TRUE(model.addToTray(*junk, true));
    ASSERT_TRUE(model.addToTray(*t.node("changed.txt"), true));
    // Only a list handed in whole can hold a protected item; the move classifies again.
    AppModel::NodeList tray = model.tray();
    tray.push_back(t.node(".local/share/Trash/files/old.txt"));
    model.setTray(tray);
    std::filesystem::remove(t.fixture.folder / "changed.txt");
    std::filesystem::create_directory(t.fixture.folder / "changed.txt");
    const auto version = model.layoutVersion();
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
    EXPECT_EQ(root->size(), rootBefore - junkSize);
    EXPECT_EQ(model.focus(), root);
    EXPECT_EQ(model.selected(), nullptr);
    EXPECT_EQ(model.hovered(), nullptr);
    EXPECT_EQ(names(model.searchResults()), (Names{"keep.txt"}));
    EXPECT_TRUE(model.duplicateGroups().empty());
    for (const FileNode* file : model.largestFiles()) {
        EXPECT_NE(file->name(), "a.bin");
    }
    EXPECT_EQ(suggestions.count(), 1);
    EXPECT_EQ(overview.count(), 1);
    EXPECT_GT(model.layoutVersion(), version);
    EXPECT_EQ(t.fixture.calls, (std::vector<std::string>{"volumes"}));
}

std::int64_t trashRow(const AppModel& model) {
    for (const CategoryUsage& row : model.overview()) {
        if (row.category == StorageCategory::trash) {
            return row.bytes;
        }
    }
    return 0;
}

// A move to the Trash frees nothing: in a scan of the home, the items are still in the home, now
// in its Trash, until the Trash is emptied.
TEST(MoveToTrash, BytesMovedIntoATrashInsideTheScannedFolderCountInItsTrash) {
    TrayModel t({{"junk/a.bin", 50'000}, {".local/share/Trash/files/old.txt", 8'000}});
    AppModel& model = *t.model;
    const std::int64_t trashBefore = trashRow(model);
    const std::int64_t accountedBefore = model.accountedBytes();
    const std::int64_t junkSize = t.node("junk")->size();
    ASSERT_GT(trashBefore, 0);
    ASSERT_TRUE(model.addToTray(*t.node("junk"), true));

    model.moveTrayToTrash();

    ASSERT_TRUE(t.inTrash("junk"));
    EXPECT_EQ(model.trashedBytes(), junkSize);
    EXPECT_EQ(trashRow(model), trashBefore + junkSize);
    EXPECT_EQ(model.accountedBytes(), accountedBefore);

    // A new scan sees the Trash's contents itself.
    model.startScan(t.fixture.folder.path());
    EXPECT_EQ(model.trashedBytes(), 0);
}

TEST(MoveToTrash, BytesMovedOutOfTheScannedFolderLeaveIt) {
    TrayModel t({{"docs/junk.bin", 50'000}, {"docs/keep.txt", 100}});
    AppModel& model = *t.model;
    model.startScan(t.fixture.folder / "docs");
    t.fixture.runner.drain();
    ASSERT_TRUE(model.addToTray(*t.node("docs/junk.bin"), true));
    model.moveTrayToTrash();
    ASSERT_TRUE(t.inTrash("junk.bin"));
    EXPECT_EQ(model.trashedBytes(), 0);
    EXPECT_EQ(trashRow(model), 0);
    EXPECT_EQ(model.accountedBytes(), model.root()->size());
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
    model.startScan(t.fixture.folder / "data");
    t.fixture.runner.drain();
    EXPECT_TRUE(std::filesystem::exists(t.fixture.folder / "a.txt"));
    EXPECT_FALSE(model.isMovingToTrash());
}

}  // namespace
}  // namespace velmora
