/*
 * Forwards each request from the tool screens to the app model, the desktop workspace or the item
 * menu, and holds no state of its own beyond those three. Calls that open something on the desktop
 * need a workspace and do nothing without one.
 */
#include "screens/model_tool_actions.hpp"

#include <QApplication>

#include "kit/item_menu.hpp"
#include "model/app_model.hpp"
#include "platform/desktop/workspace.hpp"

namespace velmora {

// The model is held by reference and must outlive this object, while the menu and the workspace
// are shared and stay alive as long as it does.
ModelToolActions::ModelToolActions(AppModel& model, std::shared_ptr<ItemMenu> itemMenu,
                                   std::shared_ptr<Workspace> workspace)
    : model_(model), itemMenu_(std::move(itemMenu)), workspace_(std::move(workspace)) {}

void ModelToolActions::showInMap(FileNode& node) {
    model_.showInMap(node);
}

bool ModelToolActions::addToTray(FileNode& node, bool reportProtected) {
    return model_.addToTray(node, reportProtected);
}

void ModelToolActions::removeFromTray(FileNode& node) {
    model_.removeFromTray(node);
}

void ModelToolActions::selectExtraCopies() {
    model_.trayAllDuplicates();
}

void ModelToolActions::clearTray() {
    // Clearing is done by setting an empty tray.
    model_.setTray({});
}

void ModelToolActions::moveTrayToTrash() {
    model_.moveTrayToTrash();
}

void ModelToolActions::addPathsToTray(const std::vector<std::string>& paths) {
    model_.addURLsToTray(paths);
}

void ModelToolActions::startDuplicateSearch() {
    model_.startDuplicateSearch();
}

void ModelToolActions::cancelDuplicates() {
    model_.cancelDuplicates();
}

void ModelToolActions::openTrash(const std::string& folder) {
    if (workspace_) {
        workspace_->showTrash(folder);
    }
}

void ModelToolActions::revealItem(const std::string& path) {
    if (workspace_) {
        workspace_->reveal({path});
    }
}

void ModelToolActions::showItemMenu(FileNode& node, QPoint globalPosition) {
    // The namespace is needed: the bare name would find this method, which hides the free
    // function. The active window is null while none of the application's windows has focus.
    velmora::showItemMenu(itemMenu_.get(), &node, QApplication::activeWindow(), globalPosition);
}

}  // namespace velmora
