/*
 * Fills the table of factories from which the shell makes its screens. Apart from the one
 * DesktopWorkspace, nothing is built here: each factory makes its widget when the shell calls it
 * with a model and a parent. The factories that need the workspace hold it through their captures,
 * directly or by way of the two helpers for item menus and tool actions.
 */
#include "shell/installed_screens.hpp"

#include <memory>

#include "map/model_map_actions.hpp"
#include "model/app_model.hpp"
#include "onboarding/marks.hpp"
#include "onboarding/model_bindings.hpp"
#include "platform/desktop/desktop_workspace.hpp"
#include "screens/model_tool_actions.hpp"
#include "screens/overview_screen.hpp"
#include "screens/tool_screens.hpp"
#include "uninstaller/system_uninstall_ports.hpp"

namespace velmora {

ShellScreens installedScreens() {
    // Every view of an item (the maps, the item list, the overview's and the tools' rows) shows
    // the one item menu, over the desktop's file manager and launcher.
    auto workspace = std::make_shared<DesktopWorkspace>();
    // Captured by value, the shared pointer keeps the workspace alive after this function returns,
    // for as long as a copy of a factory exists.
    const auto itemMenu = [workspace](AppModel& model) {
        return makeModelNodeMenu(model, workspace);
    };
    // Each call makes a new actions object with its own item menu for the same model; the screen
    // that asked for it receives the ownership.
    const auto toolActions = [itemMenu, workspace](AppModel& model) {
        return std::make_unique<ModelToolActions>(model, itemMenu(model), workspace);
    };
    ShellScreens screens;
    // DetailArea deletes its kept screens at each new phase and asks again, so a factory has to
    // return a new widget every time. DetailScreen::scanning has no entry here: DetailArea then
    // makes its own ScanningView.
    screens.screens[DetailScreen::welcome] = [](AppModel& model, QWidget* parent) {
        return makeWelcomeScreen(model, parent);
    };
    screens.screens[DetailScreen::overview] = [itemMenu](AppModel& model,
                                                         QWidget* parent) -> QWidget* {
        return new OverviewScreen(model, itemMenu(model), parent);
    };
    screens.screens[DetailScreen::map] = [itemMenu](AppModel& model, QWidget* parent) -> QWidget* {
        return makeMapScreen(model, itemMenu(model), systemClock(), parent);
    };
    screens.screens[DetailScreen::suggestions] = [toolActions](AppModel& model,
                                                               QWidget* parent) -> QWidget* {
        return new SuggestionsScreen(model, toolActions(model), parent);
    };
    screens.screens[DetailScreen::duplicates] = [toolActions](AppModel& model,
                                                              QWidget* parent) -> QWidget* {
        return new DuplicatesScreen(model, toolActions(model), parent);
    };
    screens.screens[DetailScreen::changes] = [toolActions](AppModel& model,
                                                           QWidget* parent) -> QWidget* {
        return new ChangesScreen(model, toolActions(model), parent);
    };
    // The tray is no DetailScreen: the main window hands this factory to the sidebar, so it has a
    // field of its own outside the map.
    screens.cleanupTray = [toolActions](AppModel& model, QWidget* parent) -> QWidget* {
        return new CleanupTrayScreen(model, toolActions(model), parent);
    };
    // The apps screen takes the workspace itself, without the tool actions the other tools' lists
    // use.
    screens.screens[DetailScreen::apps] = [workspace](AppModel& model, QWidget* parent) {
        return makeAppsScreen(model, workspace, parent);
    };
    screens.permissionAssistant = [](AppModel& model, std::function<void()> dismiss,
                                     QWidget* parent) {
        return makePermissionAssistant(model, std::move(dismiss), parent);
    };
    screens.programMark = [](QWidget* parent) -> QWidget* { return new OrbitMark(false, parent); };
    return screens;
}

}  // namespace velmora
