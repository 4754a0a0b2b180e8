#pragma once

#include <memory>

#include "kit/item_menu.hpp"
#include "map/map_parts.hpp"
#include "map/node_menu_items.hpp"

class QMenu;
class QWidget;

namespace velmora {

class Workspace;

// Does what one item of the context menu says for `node`.
void runNodeMenuAction(NodeMenuAction action, MapActions& actions, FileNode& node,
                       Workspace& workspace);

// The context menu of `node` as it stands in the model now (tray, protection), parented to
// `parent`. Its items act only while the model still shows the tree the node belongs to.
QMenu* makeNodeMenu(const MapParts& parts, FileNode& node, Workspace& workspace, QWidget* parent);

// The item menu of one model's views (the maps, the item list, the overview's and the tools'
// rows): `makeNodeMenu`, popped up and deleted when it closes.
class NodeMenu final : public ItemMenu {
  public:
    // `ownActions`, when given, are the actions `parts` names, kept as long as the menu and any
    // menu it shows.
    NodeMenu(MapParts parts, std::shared_ptr<Workspace> workspace,
             std::shared_ptr<MapActions> ownActions = nullptr);
    void show(FileNode& node, QWidget* host, QPoint globalPosition) override;

  private:
    MapParts parts_;
    std::shared_ptr<Workspace> workspace_;
    std::shared_ptr<MapActions> ownActions_;
};

}  // namespace velmora
