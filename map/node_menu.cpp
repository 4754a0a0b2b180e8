#include "map/node_menu.hpp"

#include <QMenu>

#include <utility>

#include "model/map_state.hpp"
#include "model/scan_state.hpp"
#include "model/tray_state.hpp"
#include "platform/desktop/workspace.hpp"

namespace velmora {

void runNodeMenuAction(NodeMenuAction action, MapActions& actions, FileNode& node,
                       Workspace& workspace) {
    switch (action) {
        case NodeMenuAction::openInMap:
        case NodeMenuAction::showInMap:
            actions.showInMap(node);
            break;
        case NodeMenuAction::showInFolder:
            workspace.reveal({node.url()});
            break;
        case NodeMenuAction::open:
            workspace.open(node.url());
            break;
        case NodeMenuAction::uninstall:
            actions.showApp(node.url());
            break;
        case NodeMenuAction::removeFromCleanup:
            actions.removeFromTray(node);
            break;
        case NodeMenuAction::explainProtection:
            actions.explainProtection(node);
            break;
        case NodeMenuAction::addToCleanup:
            actions.addToTray(node, true);
            break;
    }
}

QMenu* makeNodeMenu(const MapParts& parts, FileNode& node, Workspace& workspace, QWidget* parent) {
    auto* menu = new QMenu(parent);
    const bool inTray = parts.tray.covers(node);
    // The classifier is asked only when the tray does not decide the last item.
    const bool isProtected = !inTray && parts.tray.classify(node).isProtected();
    // A search result or one of the largest files may lie outside the folder the map shows.
    bool outsideMap = true;
    for (const FileNode* above = node.parent(); above != nullptr; above = above->parent()) {
        if (above == parts.map.focus()) {
            outsideMap = false;
            break;
        }
    }
    // The tree is held while the menu lives, and an item acts only while it is still the
    // model's, so a scan that ends while the menu is open cannot hand it a dropped node.
    const std::shared_ptr<ScanTree> tree = parts.scan.tree();
    for (const NodeMenuItem& item : nodeMenuItems(node, inTray, isProtected, outsideMap)) {
        if (item.separatorBefore) {
            menu->addSeparator();
        }
        QAction* action = menu->addAction(item.title);
        action->setEnabled(item.isEnabled);
        QObject::connect(action, &QAction::triggered, menu,
                         [&scan = parts.scan, &actions = parts.actions, &node, &workspace, tree,
                          kind = item.action] {
                             if (scan.tree() == tree) {
                                 runNodeMenuAction(kind, actions, node, workspace);
                             }
                         });
    }
    return menu;
}

NodeMenu::NodeMenu(MapParts parts, std::shared_ptr<Workspace> workspace,
                   std::shared_ptr<MapActions> ownActions)
    : parts_(parts), workspace_(std::move(workspace)), ownActions_(std::move(ownActions)) {}

void NodeMenu::show(FileNode& node, QWidget* host, QPoint globalPosition) {
    QMenu* menu = makeNodeMenu(parts_, node, *workspace_, host);
    // The menu's items use the workspace and the actions; they live as long as the menu,
    // whatever becomes of the screen that asked for it.
    QObject::connect(menu, &QObject::destroyed,
                     [keepWorkspace = workspace_, keepActions = ownActions_] {});
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(globalPosition);
}

}  // namespace velmora
