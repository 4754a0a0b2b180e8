#include "screens/desktop_opener.hpp"

#include <filesystem>
#include <system_error>

#include "platform/desktop/desktop_workspace.hpp"

namespace velmora {

// Both go through the program's one desktop service, which hands the path's own bytes to the
// file manager as a URI.

bool openFolderInFileManager(const std::string& path) {
    std::error_code error;
    const auto status = std::filesystem::symlink_status(path, error);
    if (error || !std::filesystem::is_directory(status)) {
        return false;
    }
    return DesktopWorkspace().open(path);
}

void openTrashInFileManager(const std::string& folder) {
    DesktopWorkspace().showTrash(folder);
}

void revealInFileManager(const std::string& path) {
    DesktopWorkspace().reveal({path});
}

}  // namespace velmora
