// What a scan of the startup disk is called wherever its title shows.
#include <gtest/gtest.h>
#include <QApplication>

#include "map/map_header_presenter.hpp"
#include "map/map_text.hpp"
#include "model/app_model.hpp"
#include "shell/installed_screens.hpp"
#include "shell/main_window.hpp"
#include "shell/sidebar_view.hpp"
#include "shell/velmora_app.hpp"
#include "support/tree_builder.hpp"
#include "tests/shell/shell_fixture.hpp"

namespace velmora {
namespace {

TEST(ScanTitles, AScanOfTheStartupDiskIsCalledByTheDisksNameNeverSlash) {
    testing::ShellFixture fixture;
    fixture.volumes = {{"/", "Debian GNU/Linux", 1'000'000'000'000, 400'000'000'000, true},
                       {"/media/ann/STICK", "STICK", 16'000'000'000, 1'000'000'000, false}};
    // The scanner names a root by its path's last component, which for "/" is "/" itself.
    fixture.scanner = [](std::string_view path, ScanProgress&) {
        testing::TreeBuilder builder(path, path == "/" ? "/" : "STICK");
        FileNode* usr = builder.folder(builder.root(), "usr");
        builder.file(usr, "big.bin", 3'000'000);
        return builder.finish();
    };
    VelmoraApp app(fixture.environment(), installedScreens());
    MainWindow* window = app.openMainWindow();
    window->show();

    app.model().startScan("/");
    fixture.drain();
    ASSERT_NE(app.model().root(), nullptr);
    app.model().setTool(AppModel::Tool::map);
    window->detail()->refreshNow();
    window->sidebar()->rebuildNow();
    QApplication::processEvents();

    const QString name = QStringLiteral("Debian GNU/Linux");
    FileNode* root = app.model().root();
    EXPECT_EQ(root->url(), "/");  // the path stays the path
    EXPECT_EQ(window->windowTitle(), name);
    EXPECT_EQ(mapTitle(root), name);  // the toolbar's title
    EXPECT_EQ(window->sidebar()->sectionHeaders().front(), name);
    EXPECT_EQ(breadcrumbs(root->children().front()).front().text, name);
    EXPECT_EQ(nodeName(*root), name);  // the map's centre
    ASSERT_FALSE(app.model().recents().empty());
    EXPECT_EQ(app.model().recents().front().name, name.toStdString());

    // Any other place keeps the name the scanner gave it.
    app.model().startScan("/media/ann/STICK");
    fixture.drain();
    ASSERT_NE(app.model().root(), nullptr);
    EXPECT_EQ(app.model().root()->name(), "STICK");
}

}  // namespace
}  // namespace velmora
