#include "map/node_menu_items.hpp"

#include "kit/display_text.hpp"

namespace velmora {

bool isApplicationBundle(const FileNode& node) {
    return node.isPackage() && node.name().ends_with(".app");
}

std::vector<NodeMenuItem> nodeMenuItems(const FileNode& node, bool inTray, bool isProtected) {
    std::vector<NodeMenuItem> items;
    if (node.isDirectory() && !node.isPackage()) {
        items.push_back({NodeMenuAction::openInMap, uiText("Open in Map")});
    }
    items.push_back({NodeMenuAction::showInFolder, uiText("Show in Folder")});
    items.push_back({NodeMenuAction::open, uiText("Open")});
    bool separator = true;
    if (isApplicationBundle(node)) {
        items.push_back({NodeMenuAction::uninstall, uiText("Uninstall…"), true, separator});
        separator = false;
    }
    if (inTray) {
        items.push_back(
            {NodeMenuAction::removeFromCleanup, uiText("Remove from Cleanup"), true, separator});
    } else if (isProtected) {
        items.push_back({NodeMenuAction::explainProtection, uiText("Why Can't I Delete This?"),
                         true, separator});
    } else {
        items.push_back({NodeMenuAction::addToCleanup, uiText("Add to Cleanup"),
                         node.parent() != nullptr, separator});
    }
    return items;
}

}  // namespace velmora
