#pragma once

#include <QPoint>

#include <string>
#include <vector>

namespace velmora {

class FileNode;

// What the suggestions, duplicates and changes screens and the cleanup tray ask of the
// application model and the desktop. The screens change nothing themselves: each button calls one
// of these, and the model's answer comes back as new data.
class ToolActions {
  public:
    virtual ~ToolActions() = default;

    virtual void showInMap(FileNode& node) = 0;
    // True when the node is in the tray afterwards; a refused protected item is reported only
    // with `reportProtected`.
    virtual bool addToTray(FileNode& node, bool reportProtected) = 0;
    virtual void removeFromTray(FileNode& node) = 0;
    // Every copy of each duplicate group but the first one not yet in the tray.
    virtual void selectExtraCopies() = 0;
    // Empties the tray; what the last move freed stays.
    virtual void clearTray() = 0;
    // Moves the tray's entries to the Trash (after the user confirmed).
    virtual void moveTrayToTrash() = 0;
    // Items dropped on the tray, as absolute paths in drop order.
    virtual void addPathsToTray(const std::vector<std::string>& paths) = 0;

    virtual void startDuplicateSearch() = 0;
    virtual void cancelDuplicates() = 0;

    // Opens the desktop's Trash in the file manager; `folder` is the Trash's files folder,
    // opened instead where the file manager offers no Trash of its own.
    virtual void openTrash(const std::string& folder) = 0;
    // Shows the item selected in a file manager window.
    virtual void revealItem(const std::string& path) = 0;
    // The item context menu; nothing until the shared menu is installed.
    virtual void showItemMenu(FileNode& /*node*/, QPoint /*globalPosition*/) {}
};

}  // namespace velmora
