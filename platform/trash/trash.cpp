/*
 * Moves items into an account's trash and erases them from it. Moves by path are turned into moves
 * below an anchor at "/", and the moves themselves are carried out by a TrashBatch. Erasing runs
 * the other way: the path must first prove to lie in one of the owner's trashes, then the item is
 * removed through opened folders, and its info file follows.
 */
#include "platform/trash/trash.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/directory_reader.hpp"
#include "platform/file_path.hpp"
#include "platform/mount_root.hpp"
#include "platform/standardized_path.hpp"
#include "platform/trash/trash_batch.hpp"
#include "platform/trash/trash_directory.hpp"
#include "platform/trash/tree_removal.hpp"
#include "platform/xdg_folders.hpp"

namespace velmora {
namespace {

constexpr std::string_view infoSuffix = ".trashinfo";

TrashResult failedWith(int error) {
    return TrashResult{std::nullopt, error, TrashFailure::failed};
}

}  // namespace

TrashOwner TrashOwner::forAccount(const UserAccount& account, gid_t gid, const char* dataHome) {
    TrashOwner owner;
    owner.uid = account.uid;
    owner.gid = gid;
    owner.homeTrash =
        standardizedPath(baseFolder(dataHome, account.home, ".local/share") + "/Trash");
    return owner;
}

TrashOwner TrashOwner::current() {
    return forAccount(UserAccount::current(), ::getgid(), std::getenv("XDG_DATA_HOME"));
}

bool Trash::makeHomeTrash() const {
    int error = 0;
    return detail::homeTrashDirectory(owner_, error).has_value();
}

TrashResult Trash::put(const std::string& path) const {
    if (path.empty() || path.front() != '/') {
        return failedWith(EINVAL);
    }
    const std::string standard = standardizedPath(path);
    // Tested after standardizing, since "/" has no last component to move and would leave an empty
    // relative name below.
    if (standard == "/") {
        return failedWith(EINVAL);
    }
    // "/home/u/a" becomes "home/u/a" below "/". The view points into the local string, which
    // outlives the call.
    return putBeneath(ItemAnchor::withoutLinks("/"), std::string_view(standard).substr(1));
}

TrashResult Trash::putBeneath(const ItemAnchor& anchor, std::string_view relative,
                              const ItemExpectation& expected) const {
    // The batch lasts for this one call, so no opened trash directory is carried over to the next.
    return TrashBatch(*this).putBeneath(anchor, relative, expected);
}

TrashResult Trash::putAt(int parentFd, const std::string& name, const std::string& originalPath,
                         const ItemExpectation& expected) const {
    return TrashBatch(*this).putAt(parentFd, name, originalPath, expected);
}

bool Trash::holds(const std::string& path) const {
    if (!isNormalisedAbsolutePath(path) || path == "/") {
        return false;
    }
    const std::string files = parentPath(path);
    // Resolving the folder must give back the same text, so a link anywhere above the item is
    // refused; the item itself is not resolved and may be a link.
    if (lastPathComponent(files) != "files" || resolvedPath(files) != files) {
        return false;
    }
    const std::string trash = parentPath(files);
    // The configured home trash may be reached through links, so it is resolved before being
    // compared with a path already shown to have none.
    if (resolvedPath(owner_.homeTrash) == trash) {
        return true;
    }
    const std::string uid = std::to_string(owner_.uid);
    const std::string_view trashName = lastPathComponent(trash);
    const std::string above = parentPath(trash);
    // For uid 1000, "/mnt/usb/.Trash-1000/files/x" is held only if "/mnt/usb" is a mount root.
    if (trashName == ".Trash-" + uid) {
        return isMountRoot(above);
    }
    // In the shared layout, "/mnt/usb/.Trash/1000/files/x", the mount root is one level further
    // up.
    return trashName == uid && lastPathComponent(above) == ".Trash" &&
           isMountRoot(parentPath(above));
}

EraseResult Trash::erase(const std::string& path, const ExactFileIdentity& expected) const {
    if (!holds(path)) {
        return EraseResult::skipped;
    }
    // The trash directory is the anchor, opened once without links and checked to be the
    // owner's; its files/ and info/ are reached from it, so both belong to the same trash.
    const FileDescriptor trashFd = openFolderWithoutLinks(parentPath(parentPath(path)));
    struct stat trashInfo {};
    if (!trashFd || ::fstat(trashFd.get(), &trashInfo) != 0 || trashInfo.st_uid != owner_.uid) {
        return EraseResult::skipped;
    }
    const FileDescriptor filesFd = openSubfolder(trashFd.get(), "files");
    if (!filesFd) {
        return EraseResult::skipped;
    }
    const std::string name(lastPathComponent(path));
    switch (removeForGood(filesFd.get(), name, expected)) {
        case RemovalResult::notSameFile:
            return EraseResult::skipped;
        case RemovalResult::failed:
            return EraseResult::failed;
        case RemovalResult::removed:
            break;
    }
    // Reached only once the item is gone: one that was skipped or failed keeps the record of where
    // it came from.
    const FileDescriptor infoFd = openSubfolder(trashFd.get(), "info");
    if (infoFd) {
        ::unlinkat(infoFd.get(), (name + std::string(infoSuffix)).c_str(), 0);
    }
    return EraseResult::erased;
}

}  // namespace velmora
