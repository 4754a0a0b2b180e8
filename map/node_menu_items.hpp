#pragma once

#include <QString>

#include <vector>

#include "engine/tree/file_node.hpp"

namespace velmora {

// What an item of the context menu does.
enum class NodeMenuAction {
    openInMap,
    showInMap,
    showInFolder,
    open,
    uninstall,
    removeFromCleanup,
    explainProtection,
    addToCleanup,
};

struct NodeMenuItem {
    NodeMenuAction action = NodeMenuAction::open;
    QString title;
    bool isEnabled = true;
    bool separatorBefore = false;
};

// An application bundle the uninstaller takes: a package whose name ends in ".app" exactly
// (".APP" is some other package).
bool isApplicationBundle(const FileNode& node);

// The menu of one item, in order: "Open in Map" for a real folder, "Show in Map" for a file or
// package the map does not show (`outsideMap`: a search result or one of the largest files
// elsewhere), "Show in Folder", "Open", a separator, "Uninstall…" for an application bundle, then
// exactly one tray item. `inTray` (the node or a folder above it is in the tray) wins over
// `isProtected`; "Add to Cleanup" is disabled for the root.
std::vector<NodeMenuItem> nodeMenuItems(const FileNode& node, bool inTray, bool isProtected,
                                        bool outsideMap = false);

}  // namespace velmora
