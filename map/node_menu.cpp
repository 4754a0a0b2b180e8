#include "map/node_menu.hpp"

#include <QMenu>

#include <utility>

#include "model/app_model.hpp"
#include "platform/desktop/workspace.hpp"

namespace velmora {

void runNodeMenuAction(NodeMenuAction action, AppModel& model, FileNode& node,
                       Workspace& workspace) {
    switch (action) {
        case NodeMenuAction::openInMap:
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

QMenu* makeNodeMenu(AppModel& model, FileNode& node, Workspace& workspace, QWidget* parent) {
    auto* menu = new QMenu(parent);
    const bool inTray = model.isInTray(node);
    // The classifier is asked only when the tray does not decide the last item.
    const bool isProtected = !inTray && model.classify(node).isProtected();
    // The tree is held while the menu lives, and an item acts only while it is still the
    // model's, so a scan that ends while the menu is open cannot hand it a dropped node.
    const std::shared_ptr<ScanTree> tree = model.tree();
    for (const NodeMenuItem& item : nodeMenuItems(node, inTray, isProtected)) {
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

NodeMenu::NodeMenu(AppModel& model, std::shared_ptr<Workspace> workspace)
    : model_(model), workspace_(std::move(workspace)) {}

void NodeMenu::show(FileNode& node, QWidget* host, QPoint globalPosition) {
    QMenu* menu = makeNodeMenu(model_, node, *workspace_, host);
    // The menu's items use the workspace; it lives as long as the menu, whatever becomes of the
    // screen that asked for it.
    QObject::connect(menu, &QObject::destroyed, [keep = workspace_] {});
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(globalPosition);
}

}  // namespace velmora
