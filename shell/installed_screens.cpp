#include "shell/installed_screens.hpp"

#include <memory>

#include "map/desktop_workspace.hpp"
#include "map/map_screen.hpp"
#include "map/node_menu.hpp"
#include "model/app_model.hpp"
#include "onboarding/model_bindings.hpp"
#include "screens/overview_screen.hpp"
#include "screens/tool_screens.hpp"
#include "uninstaller/system_uninstall_ports.hpp"

namespace velmora {

ShellScreens installedScreens() {
    // Every view of an item (the maps, the item list, the overview's rows) shows this one menu.
    installNodeMenu(std::make_shared<DesktopWorkspace>());
    ShellScreens screens;
    screens.screens[DetailScreen::welcome] = [](AppModel& model, QWidget* parent) {
        return makeWelcomeScreen(model, parent);
    };
    screens.screens[DetailScreen::overview] = [](AppModel& model, QWidget* parent) -> QWidget* {
        return new OverviewScreen(model, parent);
    };
    screens.screens[DetailScreen::map] = [](AppModel& model, QWidget* parent) -> QWidget* {
        return new MapScreen(model, systemClock(), parent);
    };
    screens.screens[DetailScreen::suggestions] = [](AppModel& model, QWidget* parent) -> QWidget* {
        return new SuggestionsScreen(model, nullptr, parent);
    };
    screens.screens[DetailScreen::duplicates] = [](AppModel& model, QWidget* parent) -> QWidget* {
        return new DuplicatesScreen(model, nullptr, parent);
    };
    screens.screens[DetailScreen::changes] = [](AppModel& model, QWidget* parent) -> QWidget* {
        return new ChangesScreen(model, nullptr, parent);
    };
    screens.cleanupTray = [](AppModel& model, QWidget* parent) -> QWidget* {
        return new CleanupTrayScreen(model, nullptr, parent);
    };
    screens.screens[DetailScreen::apps] = makeAppsScreen;
    screens.permissionAssistant = [](AppModel& model, std::function<void()> dismiss,
                                     QWidget* parent) {
        return makePermissionAssistant(model, std::move(dismiss), parent);
    };
    return screens;
}

}  // namespace velmora
