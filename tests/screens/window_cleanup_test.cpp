/*
 * Runs a whole clean-up through the app, then checks the disk, the Trash records and the model
 * against each other.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "window_cleanup.hpp"

namespace velmora {
namespace {

TEST(WindowCleanup, SafeSuggestionsGoThroughTheTrayIntoTheTrashAndCanComeBack) {
    testing::WindowCleanup cleanup;
    // Stops the test on failure, since the checks below rely on a finished run; the callback
    // ignores the text it is handed.
    ASSERT_TRUE(cleanup.run([](const char*) {}));
    const auto& folder = cleanup.fixture.folder;
    for (const char* name : {"setup.iso", "driver.pkg"}) {
        EXPECT_FALSE(std::filesystem::exists(folder / (std::string("Downloads/") + name))) << name;
        EXPECT_TRUE(std::filesystem::exists(cleanup.trashed(name))) << name;
        // The record must name the full original path, or the item could not be put back.
        EXPECT_NE(cleanup.trashInfo(name).find("Path=" + (folder / "Downloads/") + name),
                  std::string::npos)
            << cleanup.trashInfo(name);
    }
    EXPECT_TRUE(std::filesystem::exists(folder / ".npm/_cacache/blob")) << "only safe items";
    AppModel& model = cleanup.app->model();
    EXPECT_TRUE(model.tray().empty());
    // Asserted, because the next line dereferences the optional.
    ASSERT_TRUE(model.lastFreed());
    EXPECT_GE(*model.lastFreed(), 17'000'000);
    EXPECT_TRUE(cleanup.tray()->presentation().emptyText.startsWith(QStringLiteral("Done! ")));

    // Putting an item back where the Trash says it came from restores it.
    std::filesystem::rename(cleanup.trashed("setup.iso"), folder / "Downloads/setup.iso");
    EXPECT_TRUE(std::filesystem::exists(folder / "Downloads/setup.iso"));
}

}  // namespace
}  // namespace velmora
