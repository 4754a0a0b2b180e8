#pragma once

#include <functional>

#include <QPoint>

class QWidget;

namespace velmora {

class AppModel;
class FileNode;

// Shows the context menu of one item of the scanned tree at a global screen position, over
// `host`. The maps only ask for it; the item menu itself is built elsewhere and installed here
// once at start-up.
using NodeMenuHook =
    std::function<void(AppModel& model, FileNode& node, QWidget* host, QPoint globalPosition)>;

// Installs the one hook (an empty function removes it). Main thread only.
void setNodeMenuHook(NodeMenuHook hook);

// Shows the menu of `node` through the hook; does nothing for no node (empty space has no menu
// items) or when no hook is installed.
void showNodeMenu(AppModel& model, FileNode* node, QWidget* host, QPoint globalPosition);

}  // namespace velmora
