#pragma once

#include <QPoint>

#include <string>

namespace velmora {

class FileNode;

// What the overview asks of the application model. The overview changes nothing itself: each
// button calls one of these, and the model's answer comes back as new data for the screen.
class OverviewActions {
  public:
    virtual ~OverviewActions() = default;

    virtual void showInMap(FileNode& node) = 0;
    // Opens the uninstaller on the application bundle at `path`.
    virtual void showApp(const std::string& path) = 0;
    virtual void explainProtection(FileNode& node) = 0;
    // True when the node is in the tray afterwards; a refused protected item is reported.
    virtual bool addToTray(FileNode& node, bool reportProtected) = 0;
    virtual void removeFromTray(FileNode& node) = 0;
    // "Open Disk Map": the map tool.
    virtual void openDiskMap() = 0;
    // "Set Up Access…": the permission assistant.
    virtual void showPermissionAssistant() = 0;
    // The item context menu of a row; nothing by default.
    virtual void showItemMenu(FileNode& /*node*/, QPoint /*globalPosition*/) {}
};

}  // namespace velmora
