#pragma once

#include <string>
#include <vector>

namespace velmora {

// The desktop's file services as the program uses them: show items in the file manager and open
// an item with its default application. Paths are absolute raw bytes; implementations hand them
// to other programs only as URIs built by `fileUri`, never through a shell. Main thread only.
class Workspace {
  public:
    virtual ~Workspace() = default;

    // Shows the items in a file manager window, selected. When no file manager takes the
    // request, the folder holding the first item opens instead. Nothing is reported back.
    virtual void reveal(const std::vector<std::string>& paths) = 0;

    // Opens the item with its default application (a folder in the file manager). False when it
    // could not be handed to any program.
    virtual bool open(const std::string& path) = 0;

    // Shows the desktop's Trash, where a file manager offers it; else opens `filesFolder`, the
    // Trash's own files folder.
    virtual void showTrash(const std::string& filesFolder) { open(filesFolder); }
};

}  // namespace velmora
