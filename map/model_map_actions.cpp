/*
 * Carries out the map's outgoing actions by calling the application model, and builds the screen
 * and the item menu over them. Both builders make their own `ModelMapActions` and bundle it with
 * the model's parts through `mapPartsOf`; they differ in who owns it.
 */
#include "map/model_map_actions.hpp"

#include <QWidget>

#include "map/map_screen.hpp"
#include "map/node_menu.hpp"
#include "model/app_model.hpp"

namespace velmora {

ModelMapActions::ModelMapActions(AppModel& model, QObject* parent)
    : QObject(parent), model_(model) {}

void ModelMapActions::activate(FileNode& node) {
    model_.activate(node);
}
void ModelMapActions::showInMap(FileNode& node) {
    model_.showInMap(node);
}
void ModelMapActions::search(const QString& text) {
    // The text goes in first, because `runSearch` takes no argument.
    model_.setSearchText(text);
    model_.runSearch();
}
bool ModelMapActions::addToTray(FileNode& node, bool reportProtected) {
    return model_.addToTray(node, reportProtected);
}
void ModelMapActions::removeFromTray(FileNode& node) {
    model_.removeFromTray(node);
}
void ModelMapActions::explainProtection(FileNode& node) {
    model_.explainProtection(node);
}
void ModelMapActions::startScan(const std::string& path) {
    model_.startScan(path);
}
void ModelMapActions::showApp(const std::string& path) {
    model_.showApp(path);
}
void ModelMapActions::showPermissionAssistant() {
    // The setter stays silent when the assistant is already asked for.
    model_.setShowPermissionAssistant(true);
}

MapParts mapPartsOf(AppModel& model, MapActions& actions) {
    // Filled by position, so the order must match `MapParts`.
    return {model.mapState(), model.scanState(), model.scanResults(),
            model.searches(), model.trayState(), model.places(),
            actions};
}

QWidget* makeMapScreen(AppModel& model, std::shared_ptr<ItemMenu> itemMenu, Clock clock,
                       QWidget* parent) {
    // Made without a parent, as the screen that will own it needs it first.
    auto* actions = new ModelMapActions(model);
    auto* screen =
        new MapScreen(mapPartsOf(model, *actions), std::move(itemMenu), std::move(clock), parent);
    // A child made after the screen's widgets goes after them, so none outlives what it calls.
    actions->setParent(screen);
    return screen;
}

std::shared_ptr<ItemMenu> makeModelNodeMenu(AppModel& model, std::shared_ptr<Workspace> workspace) {
    // Has no QObject parent, since the shared pointer alone deletes it. It is handed over as the
    // last argument as well, because the parts take it only by reference.
    auto actions = std::make_shared<ModelMapActions>(model);
    return std::make_shared<NodeMenu>(mapPartsOf(model, *actions), std::move(workspace), actions);
}

}  // namespace velmora
