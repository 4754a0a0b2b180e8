// Scenes of the main window: idle, scanning at a fixed moment, done on each tool, and the
// sidebar with three volumes and recent locations.
#include <filesystem>

#include <QSplitter>

#include "shell/installed_screens.hpp"
#include "shell/main_window.hpp"
#include "shell/sidebar_view.hpp"
#include "shell/velmora_app.hpp"
#include "shell/window_list.hpp"
#include "support/model_states.hpp"
#include "tests/kit/screenshots/screenshot_scene.hpp"
#include "tests/shell/finished_scan.hpp"
#include "tests/shell/sample_apps.hpp"
#include "tests/shell/shell_fixture.hpp"

namespace velmora::screenshots {

namespace {

// A main window over its own model, fixture environment and fixed clock; it owns them all.
class WindowScene : public QWidget {
  public:
    explicit WindowScene(const SceneContext& context) {
        fixture_.volumes = {
            {"/", "System", 512'110'190'592, 98'300'000'000, true},
            {"/home", "Home", 1'000'204'886'016, 120'000'000'000, true},
            {"/media/ann/Backup", "Backup & Photos", 2'000'398'934'016, 1'900'000'000'000, false},
        };
        // The screens the program shows, with the scene's fixed clock for the spinner.
        screens_ = installedScreens();
        screens_.clock = context.clock;
        model_ = std::make_unique<AppModel>(fixture_.environment());
        // Saved locations must exist when they are remembered.
        for (const char* name : {"Videos", "Projects"}) {
            const std::string path = fixture_.folder / name;
            std::filesystem::create_directory(path);
            model_->bookmarks().remember(path, name);
        }
        ModelStates(*model_).setRecents(model_->bookmarks().locations());
        window_ = std::make_unique<MainWindow>(ModelCommands(*model_), screens_, windows_, this);
        window_->setWindowFlags(Qt::Widget);
    }

    AppModel& model() { return *model_; }
    MainWindow& window() { return *window_; }

    // A finished scan of /home/ann with something for every tool, as if it had just ended.
    void finishScan(AppModel::Tool tool) {
        tree_ = testing::installFinishedScan(*model_);
        model_->setTool(tool);
    }

    // A scan under way at a fixed moment, in a deep folder.
    void scan() {
        ScanProgress::State progress;
        progress.files = 12'345;
        progress.folders = 1'234;
        progress.bytes = 48'213'000'000;
        progress.current =
            "/home/ann/Projects/velmora-archive/2025/photos/raw/exports/very/long/path/that/"
            "keeps/going/and/going/until/it/needs/cutting/in/the/middle/IMG_4711.CR3";
        ModelStates(*model_).setPhase(AppModel::Phase::scanning);
        ModelStates(*model_).setProgress(progress);
    }

    // Two Flatpak applications, the chosen one with a long name and two leftovers.
    void loadApps() {
        std::vector<InstalledApp> apps =
            testing::sampleFlatpakApps("/home/ann/.config/GIMP/2.10/sessionrc");
        const std::string chosen = apps[0].url;
        ModelStates(*model_).setApps(std::move(apps));
        ModelStates(*model_).setAppsState(AppModel::AppsState::loaded);
        model_->setSelectedAppID(chosen);
    }

  protected:
    void resizeEvent(QResizeEvent*) override { window_->setGeometry(rect()); }

  private:
    testing::ShellFixture fixture_;
    ShellScreens screens_;
    WindowList windows_;
    std::unique_ptr<AppModel> model_;
    std::unique_ptr<MainWindow> window_;
    std::shared_ptr<ScanTree> tree_;
};

const QSize windowSize{1320, 840};

const bool idle = registerScene("shell-window-idle", windowSize, [](const SceneContext& c) {
    return std::make_unique<WindowScene>(c);
});

const bool scanning = registerScene("shell-window-scanning", windowSize, [](const SceneContext& c) {
    auto scene = std::make_unique<WindowScene>(c);
    scene->scan();
    return scene;
});

const bool doneScenes = [] {
    for (const AppModel::Tool tool : AppModel::allTools) {
        const char* names[] = {"overview", "map", "suggestions", "duplicates", "changes", "apps"};
        registerScene(std::string("shell-window-done-") + names[static_cast<int>(tool)], windowSize,
                      [tool](const SceneContext& c) {
                          auto scene = std::make_unique<WindowScene>(c);
                          scene->finishScan(tool);
                          return scene;
                      });
    }
    return true;
}();

// Every screen at the window's minimum size with the narrowest sidebar: nothing may overlap or
// be cut; the map screen's two columns fit beside the sidebar too. The apps screen shows an
// application with a long name.
const bool minimumScenes = [] {
    const auto narrowest = [](WindowScene& scene) {
        scene.window().splitter()->setSizes({240, 4000});
    };
    for (const AppModel::Tool tool : AppModel::allTools) {
        const char* names[] = {"overview", "map", "suggestions", "duplicates", "changes", "apps"};
        const QSize size(1040, 680);
        registerScene(std::string("shell-window-minimum-") + names[static_cast<int>(tool)], size,
                      [tool, narrowest](const SceneContext& c) {
                          auto scene = std::make_unique<WindowScene>(c);
                          scene->finishScan(tool);
                          if (tool == AppModel::Tool::apps) {
                              scene->loadApps();
                          }
                          narrowest(*scene);
                          return scene;
                      });
    }
    registerScene("shell-window-minimum-apps-none-chosen", {1040, 680},
                  [narrowest](const SceneContext& c) {
                      auto scene = std::make_unique<WindowScene>(c);
                      scene->finishScan(AppModel::Tool::apps);
                      scene->loadApps();
                      scene->model().setSelectedAppID(std::nullopt);
                      narrowest(*scene);
                      return scene;
                  });
    registerScene("shell-window-minimum-idle", {1040, 680}, [narrowest](const SceneContext& c) {
        auto scene = std::make_unique<WindowScene>(c);
        narrowest(*scene);
        return scene;
    });
    registerScene("shell-window-minimum-scanning", {1040, 680}, [narrowest](const SceneContext& c) {
        auto scene = std::make_unique<WindowScene>(c);
        scene->scan();
        narrowest(*scene);
        return scene;
    });
    return true;
}();

const bool sidebar = registerScene("shell-sidebar", {300, 640}, [](const SceneContext& c) {
    auto scene = std::make_unique<WindowScene>(c);
    scene->finishScan(AppModel::Tool::map);
    // Only the sidebar: the splitter's first widget, shown at the scene's size.
    QWidget* side = scene->window().sidebar();
    side->setParent(nullptr);
    side->setMaximumWidth(QWIDGETSIZE_MAX);
    auto holder = std::make_unique<QWidget>();
    side->setParent(holder.get());
    struct Keep : QObject {
        std::unique_ptr<WindowScene> scene;
    };
    auto* keep = new Keep;
    keep->scene = std::move(scene);
    keep->setParent(holder.get());
    side->setGeometry(0, 0, 300, 640);
    side->show();
    return holder;
});

}  // namespace

}  // namespace velmora::screenshots
