#include "uninstaller/trash_lookup.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <vector>

#include "platform/file_path.hpp"
#include "platform/mount_root.hpp"

namespace velmora {
namespace {

bool filesFolderHolds(const std::string& filesFolder, const FileIdentity& identity) {
    const int folder = ::open(filesFolder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0) {
        return false;
    }
    struct stat folderInfo {};
    if (::fstat(folder, &folderInfo) != 0 ||
        static_cast<std::uint64_t>(folderInfo.st_dev) != identity.device) {
        // A rename never crosses devices: a trash on another device cannot hold it.
        ::close(folder);
        return false;
    }
    DIR* listing = ::fdopendir(folder);
    if (listing == nullptr) {
        ::close(folder);
        return false;
    }
    bool found = false;
    while (const dirent* entry = ::readdir(listing)) {
        if (static_cast<std::uint64_t>(entry->d_ino) != identity.inode) {
            continue;
        }
        struct stat info {};
        if (::fstatat(::dirfd(listing), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
            FileIdentity{static_cast<std::uint64_t>(info.st_dev),
                         static_cast<std::uint64_t>(info.st_ino)} == identity) {
            found = true;
            break;
        }
    }
    ::closedir(listing);
    return found;
}

}  // namespace

bool trashHoldsIdentity(const TrashOwner& owner, const FileIdentity& identity,
                        const std::string& originalPath) {
    std::vector<std::string> folders = {owner.homeTrash + "/files"};
    const std::string folder = parentPath(originalPath);
    if (std::optional<std::string> resolved = resolvedPath(folder)) {
        const std::string top = mountRootOf(*resolved);
        const std::string base = top == "/" ? std::string() : top;
        const std::string uid = std::to_string(owner.uid);
        folders.push_back(base + "/.Trash/" + uid + "/files");
        folders.push_back(base + "/.Trash-" + uid + "/files");
    }
    for (const std::string& files : folders) {
        if (filesFolderHolds(files, identity)) {
            return true;
        }
    }
    return false;
}

}  // namespace velmora
