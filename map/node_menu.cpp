#include "map/node_menu.hpp"

#include <QMenu>

#include <utility>

#include "map/map_host.hpp"
#include "platform/desktop/workspace.hpp"

namespace velmora {

void runNodeMenuAction(NodeMenuAction action, MapHost& model, FileNode& node,
                       Workspace& workspace) {
    switch (action) {
        case NodeMenuAction::openInMap:
        case NodeMenuAction::showInMap:
            model.showInMap(node);
            break;
        case NodeMenuAction::showInFolder:
            workspace.reveal({node.url()});
            break;
        case NodeMenuAction::open:
            workspace.open(node.url());
            break;
        case NodeMenuAction::uninstall:
            model.showApp(node.url());
            break;
        case NodeMenuAction::removeFromCleanup:
            model.removeFromTray(node);
            break;
        case NodeMenuAction::explainProtection:
            model.explainProtection(node);
            break;
        case NodeMenuAction::addToCleanup:
            model.addToTray(node, true);
            break;
    }
}

QMenu* makeNodeMenu(MapHost& model, FileNode& node, Workspace& workspace, QWidget* parent) {
    auto* menu = new QMenu(parent);
    const bool inTray = model.isInTray(node);
    // The classifier is asked only when the tray does not decide the last item.
    const bool isProtected = !inTray && model.classify(node).isProtected();
    // A search result or one of the largest files may lie outside the folder the map shows.
    bool outsideMap = true;
    for (const FileNode* above = node.parent(); above != nullptr; above = above->parent()) {
        if (above == model.focus()) {
            outsideMap = false;
            break;
        }
    }
    // The tree is held while the menu lives, and an item acts only while it is still the
    // model's, so a scan that ends while the menu is open cannot hand it a dropped node.
    const std::shared_ptr<ScanTree> tree = model.tree();
    for (const NodeMenuItem& item : nodeMenuItems(node, inTray, isProtected, outsideMap)) {
        if (item.separatorBefore) {
            menu->addSeparator();
        }
        QAction* action = menu->addAction(item.title);
        action->setEnabled(item.isEnabled);
        QObject::connect(action, &QAction::triggered, menu,
                         [&model, &node, &workspace, tree, kind = item.action] {
                             if (model.tree() == tree) {
                                 runNodeMenuAction(kind, model, node, workspace);
                             }
                         });
    }
    return menu;
}

NodeMenu::NodeMenu(std::shared_ptr<MapHost> host, std::shared_ptr<Workspace> workspace)
    : host_(std::move(host)), workspace_(std::move(workspace)) {}

void NodeMenu::show(FileNode& node, QWidget* host, QPoint globalPosition) {
    QMenu* menu = makeNodeMenu(*host_, node, *workspace_, host);
    // The menu's items use the workspace and the host; they live as long as the menu, whatever
    // becomes of the screen that asked for it.
    QObject::connect(menu, &QObject::destroyed, [keepWorkspace = workspace_, keepHost = host_] {});
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(globalPosition);
}

}  // namespace velmora
