/*
 * Finds a trashed file by device and inode instead of by name, since it may have been given
 * another name in the trash. `trashPlaceOf` lists the trashes that could hold it and
 * `entryInFilesFolder` scans them one by one, the home trash first; the first match ends the
 * search. A trash that cannot be opened counts as one that does not hold the file.
 */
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

// The name under which the files/ folder holds the file, and the file's identity read there.
struct FoundEntry {
    std::string name;
    ExactFileIdentity identity;
};

std::optional<FoundEntry> entryInFilesFolder(const std::string& filesFolder,
                                             const FileIdentity& identity) {
    const int folder = ::open(filesFolder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0) {
        return std::nullopt;
    }
    struct stat folderInfo {};
    if (::fstat(folder, &folderInfo) != 0 ||
        static_cast<std::uint64_t>(folderInfo.st_dev) != identity.device) {
        // A rename never crosses devices: a trash on another device cannot hold it.
        ::close(folder);
        return std::nullopt;
    }
    // On success the listing owns the descriptor and `closedir` closes it; on failure it is still
    // ours to close.
    DIR* listing = ::fdopendir(folder);
    if (listing == nullptr) {
        ::close(folder);
        return std::nullopt;
    }
    std::optional<FoundEntry> found;
    while (const dirent* entry = ::readdir(listing)) {
        // The inode comes with the listing and costs no further call, so only a likely entry is
        // looked at again. That second look decides, because it also compares the device.
        if (static_cast<std::uint64_t>(entry->d_ino) != identity.inode) {
            continue;
        }
        struct stat info {};
        if (::fstatat(::dirfd(listing), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
            FileIdentity{static_cast<std::uint64_t>(info.st_dev),
                         static_cast<std::uint64_t>(info.st_ino)} == identity) {
            // The name is copied, as `entry` is no longer valid once the listing is closed.
            found = FoundEntry{entry->d_name, ExactFileIdentity::of(info)};
            break;
        }
    }
    ::closedir(listing);
    return found;
}

}  // namespace

std::optional<TrashedFile> trashPlaceOf(const TrashOwner& owner, const FileIdentity& identity,
                                        const std::string& originalPath) {
    std::vector<std::string> trashes = {owner.homeTrash};
    const std::string folder = parentPath(originalPath);
    // The folder is resolved, not the file, which has already left its place. If the folder is
    // gone as well, only the home trash is searched.
    if (std::optional<std::string> resolved = resolvedPath(folder)) {
        const std::string top = mountRootOf(*resolved);
        // An empty base avoids a double slash at the root. For uid 1000, "/" gives /.Trash/1000
        // and /.Trash-1000, while /mnt/usb gives /mnt/usb/.Trash/1000 and /mnt/usb/.Trash-1000.
        const std::string base = top == "/" ? std::string() : top;
        const std::string uid = std::to_string(owner.uid);
        trashes.push_back(base + "/.Trash/" + uid);
        trashes.push_back(base + "/.Trash-" + uid);
    }
    for (const std::string& trash : trashes) {
        if (std::optional<FoundEntry> found = entryInFilesFolder(trash + "/files", identity)) {
            TrashedFile place;
            place.path = trash + "/files/" + found->name;
            place.infoPath = trash + "/info/" + found->name + ".trashinfo";
            place.identity = found->identity;
            return place;
        }
    }
    return std::nullopt;
}

}  // namespace velmora
