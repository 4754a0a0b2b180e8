#pragma once

#include <string>

namespace velmora {

// Opens a folder in the desktop's file manager. Anything that is not a folder is refused (false),
// so a file is never launched from a path that changed since the scan.
bool openFolderInFileManager(const std::string& path);

// Opens the desktop's Trash (trash:/// in the file manager, which lists every trash of the user
// with its restore actions); `folder`, the Trash's files folder, when no file manager offers it.
void openTrashInFileManager(const std::string& folder);

// Shows the item selected in a file manager window (the file manager's D-Bus service), else opens
// its parent folder. Paths go out as file URIs, never through a shell.
void revealInFileManager(const std::string& path);

}  // namespace velmora
