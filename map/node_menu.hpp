#pragma once

#include <memory>

#include "kit/item_menu.hpp"
#include "map/node_menu_items.hpp"

class QMenu;
class QWidget;

namespace velmora {

class MapHost;
class Workspace;

// Does what one item of the context menu says for `node`.
void runNodeMenuAction(NodeMenuAction action, MapHost& model, FileNode& node, Workspace& workspace);

// The context menu of `node` as it stands in the model now (tray, protection), parented to
// `parent`. Its items act only while the model still shows the tree the node belongs to.
QMenu* makeNodeMenu(MapHost& model, FileNode& node, Workspace& workspace, QWidget* parent);

// The item menu of one model's views (the maps, the item list, the overview's and the tools'
// rows): `makeNodeMenu`, popped up and deleted when it closes.
class NodeMenu final : public ItemMenu {
  public:
    NodeMenu(std::shared_ptr<MapHost> host, std::shared_ptr<Workspace> workspace);
    void show(FileNode& node, QWidget* host, QPoint globalPosition) override;

  private:
    std::shared_ptr<MapHost> host_;
    std::shared_ptr<Workspace> workspace_;
};

}  // namespace velmora
