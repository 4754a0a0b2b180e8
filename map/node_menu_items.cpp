/*
 * Turns a node and three flags into a plain list of menu items, building no widget, so the choice
 * and order of items stand apart from the menu that shows them.
 */
#include "map/node_menu_items.hpp"

#include "kit/display_text.hpp"
#include "kit/tray_button.hpp"

namespace velmora {

bool isApplicationBundle(const FileNode& node) {
    return node.isPackage() && node.name().ends_with(".app");
}

std::vector<NodeMenuItem> nodeMenuItems(const FileNode& node, bool inTray, bool isProtected,
                                        bool outsideMap) {
    std::vector<NodeMenuItem> items;
    if (node.isDirectory() && !node.isPackage()) {
        items.push_back({NodeMenuAction::openInMap, uiText("Open in Map")});
    } else if (outsideMap && node.parent() != nullptr) {
        items.push_back({NodeMenuAction::showInMap, uiText("Show in Map")});
    }
    items.push_back({NodeMenuAction::showInFolder, uiText("Show in Folder")});
    items.push_back({NodeMenuAction::open, uiText("Open")});
    // The separator belongs to the first item of the last group. An application bundle's uninstall
    // item takes it and clears the flag, so the tray item that follows carries it just when there
    // is no uninstall item.
    bool separator = true;
    if (isApplicationBundle(node)) {
        items.push_back({NodeMenuAction::uninstall, uiText("Uninstall…"), true, separator});
        separator = false;
    }
    // Each case pushes one item and passes the separator on as it now stands.
    switch (trayAction(inTray, isProtected)) {
        case TrayAction::remove:
            items.push_back({NodeMenuAction::removeFromCleanup, uiText("Remove from Cleanup"), true,
                             separator});
            break;
        case TrayAction::explain:
            items.push_back({NodeMenuAction::explainProtection, uiText("Why Can't I Delete This?"),
                             true, separator});
            break;
        case TrayAction::add:
            items.push_back({NodeMenuAction::addToCleanup, uiText("Add to Cleanup"),
                             node.parent() != nullptr, separator});
            break;
    }
    return items;
}

}  // namespace velmora
