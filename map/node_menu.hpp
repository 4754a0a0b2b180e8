#pragma once

#include <memory>

#include "map/node_menu_items.hpp"

class QMenu;
class QWidget;

namespace velmora {

class AppModel;
class Workspace;

// Does what one item of the context menu says for `node`.
void runNodeMenuAction(NodeMenuAction action, AppModel& model, FileNode& node,
                       Workspace& workspace);

// The context menu of `node` as it stands in the model now (tray, protection), parented to
// `parent`. Its items act only while the model still shows the tree the node belongs to.
QMenu* makeNodeMenu(AppModel& model, FileNode& node, Workspace& workspace, QWidget* parent);

// Makes this menu the one every view of the program shows for an item (the maps, the item list,
// the overview's rows). Main thread only.
void installNodeMenu(std::shared_ptr<Workspace> workspace);

}  // namespace velmora
