#pragma once

#include "platform/desktop/workspace.hpp"

namespace velmora {

// The desktop's own file manager and launcher: `reveal` asks the session's file manager over
// D-Bus (org.freedesktop.FileManager1.ShowItems) and opens the folder holding the first item when
// no file manager answers; `open` hands the item's URI to the desktop's default application.
class DesktopWorkspace final : public Workspace {
  public:
    void reveal(const std::vector<std::string>& paths) override;
    bool open(const std::string& path) override;

    // Asks the session's file manager to show the desktop's Trash (ShowFolders of "trash:///");
    // opens `folder` when no file manager takes the request.
    void showTrash(const std::string& folder) override;
};

}  // namespace velmora
