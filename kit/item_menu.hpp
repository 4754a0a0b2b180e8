#pragma once

#include <QPoint>

class QWidget;

namespace velmora {

class FileNode;

// The context menu of one item of the scanned tree. The views only ask for it; the program
// decides what it holds and hands it to the screens it makes.
class ItemMenu {
  public:
    virtual ~ItemMenu() = default;

    // Shows the menu of `node` at a global screen position, over `host`.
    virtual void show(FileNode& node, QWidget* host, QPoint globalPosition) = 0;
};

// Shows the menu of `node` through `menu`; nothing for no node (empty space has no menu items)
// or when no menu was given.
inline void showItemMenu(ItemMenu* menu, FileNode* node, QWidget* host, QPoint globalPosition) {
    if (menu != nullptr && node != nullptr) {
        menu->show(*node, host, globalPosition);
    }
}

}  // namespace velmora
