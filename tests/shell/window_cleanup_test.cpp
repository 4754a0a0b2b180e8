#include <gtest/gtest.h>

#include <filesystem>

#include "support/map_test_access.hpp"
#include "window_cleanup.hpp"

namespace velmora {
namespace {

TEST(WindowCleanup, SafeSuggestionsGoThroughTheTrayIntoTheTrashAndCanComeBack) {
    testing::WindowCleanup cleanup;
    ASSERT_TRUE(cleanup.run([](const char*) {}));
    const auto& folder = cleanup.fixture.folder;
    for (const char* name : {"setup.iso", "driver.pkg"}) {
        EXPECT_FALSE(std::filesystem::exists(folder / (std::string("Downloads/") + name))) << name;
        EXPECT_TRUE(std::filesystem::exists(cleanup.trashed(name))) << name;
        EXPECT_NE(cleanup.trashInfo(name).find("Path=" + (folder / "Downloads/") + name),
                  std::string::npos)
            << cleanup.trashInfo(name);
    }
    EXPECT_TRUE(std::filesystem::exists(folder / ".npm/_cacache/blob")) << "only safe items";
    AppModel& model = cleanup.app->model();
    EXPECT_TRUE(model.tray().empty());
    ASSERT_TRUE(model.lastFreed());
    EXPECT_GE(*model.lastFreed(), 17'000'000);
    EXPECT_TRUE(cleanup.tray()->presentation().emptyText.startsWith(QStringLiteral("Done! ")));

    // Putting an item back where the Trash says it came from restores it.
    std::filesystem::rename(cleanup.trashed("setup.iso"), folder / "Downloads/setup.iso");
    EXPECT_TRUE(std::filesystem::exists(folder / "Downloads/setup.iso"));
}

// A new scan started while any screen shows the old tree, with an item hovered, selected and in
// the tray, and the window painted at every step: no screen may paint a node of the old tree once
// it is gone (the sanitizer build catches any read of freed memory).
TEST(WindowCleanup, ANewScanFromEveryScreenPaintsNothingOfTheOldTree) {
    testing::WindowCleanup cleanup;
    AppModel& model = cleanup.app->model();
    cleanup.window->resize(1100, 760);
    cleanup.window->show();
    for (const AppModel::Tool tool : AppModel::allTools) {
        for (const AppModel::Visualization view : AppModel::allVisualizations) {
            SCOPED_TRACE(static_cast<int>(tool) * 10 + static_cast<int>(view));
            model.startScan(cleanup.fixture.folder.path());
            cleanup.settle();
            ASSERT_NE(model.root(), nullptr);
            model.mapState().setVisualization(view);
            model.setTool(tool);
            model.startDuplicateSearch();
            cleanup.settle();
            FileNode* downloads = model.nodeForURL(cleanup.fixture.folder / "Downloads");
            ASSERT_NE(downloads, nullptr);
            MapTestAccess::focusOn(model.mapState(), downloads);
            FileNode* file = downloads->children().front();
            model.mapState().setHovered(file);
            model.mapState().setSelected(file);
            model.addToTray(*file, false);
            cleanup.settle();
            cleanup.window->grab();

            // Scan Again: the old tree goes while this screen is still up.
            model.startScan(model.root()->url());
            cleanup.window->grab();
            QCoreApplication::processEvents();
            cleanup.window->grab();
            cleanup.settle();
            cleanup.window->grab();
            EXPECT_EQ(model.phase(), AppModel::Phase::done);
        }
    }
}

}  // namespace
}  // namespace velmora
