#include "platform/trash/trash_directory.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/file_path.hpp"

namespace velmora::detail {
namespace {

constexpr int folderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

// A folder this process just made for another account (the elevated helper) goes to that account.
bool handOver(int fd, const struct stat& info, const TrashOwner& owner) {
    if (info.st_uid == owner.uid) {
        return true;
    }
    return ::fchown(fd, owner.uid, owner.gid) == 0;
}

// Opens the folder `name` inside `parentFd`, making it when missing. It must not be a link and
// must belong to the owner.
FileDescriptor openOwnedFolder(int parentFd, const char* name, const TrashOwner& owner,
                               int& error) {
    const bool created = ::mkdirat(parentFd, name, 0700) == 0;
    if (!created && errno != EEXIST) {
        error = errno;
        return FileDescriptor();
    }
    FileDescriptor folder(::openat(parentFd, name, folderFlags | O_NOFOLLOW));
    struct stat info {};
    if (!folder || ::fstat(folder.get(), &info) != 0) {
        error = errno;
        return FileDescriptor();
    }
    if ((created && !handOver(folder.get(), info, owner)) ||
        (!created && info.st_uid != owner.uid)) {
        error = EPERM;
        return FileDescriptor();
    }
    return folder;
}

std::optional<TrashDirectory> withSubfolders(FileDescriptor trash, std::string path,
                                             std::string volumeTop, const TrashOwner& owner,
                                             int& error) {
    TrashDirectory directory{std::move(path), openOwnedFolder(trash.get(), "files", owner, error),
                             FileDescriptor(), std::move(volumeTop)};
    if (!directory.files) {
        return std::nullopt;
    }
    directory.info = openOwnedFolder(trash.get(), "info", owner, error);
    if (!directory.info) {
        return std::nullopt;
    }
    return directory;
}

std::optional<TrashDirectory> homeTrash(const TrashOwner& owner, int& error) {
    if (!isNormalisedAbsolutePath(owner.homeTrash)) {
        error = EINVAL;
        return std::nullopt;
    }
    // Links on the way are the owner's own set-up and are followed, except when acting for
    // another account (the elevated helper): that account's links must not steer where this
    // process goes, and nothing of that account's home is made by it either: a missing home or
    // trash folder is refused (its files/ and info/ are still made inside a trash folder the
    // account owns).
    const bool forAnotherAccount = ::geteuid() != owner.uid;
    const int linkFlag = forAnotherAccount ? O_NOFOLLOW : 0;
    FileDescriptor folder(::open("/", folderFlags));
    std::string_view rest = std::string_view(owner.homeTrash).substr(1);
    while (folder && !rest.empty()) {
        const std::size_t slash = rest.find('/');
        const std::string name(rest.substr(0, slash));
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        FileDescriptor next(::openat(folder.get(), name.c_str(), folderFlags | linkFlag));
        if (!next && errno == ENOENT) {
            if (forAnotherAccount) {
                error = ENOENT;
                return std::nullopt;
            }
            next = openOwnedFolder(folder.get(), name.c_str(), owner, error);
            if (!next) {
                return std::nullopt;
            }
        }
        folder = std::move(next);
    }
    struct stat info {};
    if (!folder || ::fstat(folder.get(), &info) != 0) {
        error = errno;
        return std::nullopt;
    }
    if (info.st_uid != owner.uid) {
        error = EPERM;
        return std::nullopt;
    }
    const std::optional<std::string> resolved = pathOfOpenFolder(folder.get());
    if (!resolved) {
        error = errno;
        return std::nullopt;
    }
    return withSubfolders(std::move(folder), *resolved, std::string(), owner, error);
}

std::optional<TrashDirectory> volumeTrash(const TrashOwner& owner, const struct stat& item,
                                          const std::string& top, int& error) {
    const FileDescriptor topFd = openFolderWithoutLinks(top);
    struct stat topInfo {};
    if (!topFd || ::fstat(topFd.get(), &topInfo) != 0) {
        error = errno;
        return std::nullopt;
    }
    if (topInfo.st_dev != item.st_dev) {
        error = EXDEV;
        return std::nullopt;
    }
    const std::string uid = std::to_string(owner.uid);
    const std::string prefix = top == "/" ? std::string() : top;
    // The shared `.Trash` counts only as a real folder with the sticky bit, so no other user can
    // take away or replace the owner's folder inside it.
    FileDescriptor shared(::openat(topFd.get(), ".Trash", folderFlags | O_NOFOLLOW));
    struct stat sharedInfo {};
    if (shared && ::fstat(shared.get(), &sharedInfo) == 0 && (sharedInfo.st_mode & S_ISVTX) != 0) {
        int ignored = 0;
        FileDescriptor own = openOwnedFolder(shared.get(), uid.c_str(), owner, ignored);
        if (own) {
            std::optional<TrashDirectory> directory =
                withSubfolders(std::move(own), prefix + "/.Trash/" + uid, top, owner, ignored);
            if (directory) {
                return directory;
            }
        }
    }
    const std::string name = ".Trash-" + uid;
    FileDescriptor own = openOwnedFolder(topFd.get(), name.c_str(), owner, error);
    if (!own) {
        return std::nullopt;
    }
    return withSubfolders(std::move(own), prefix + "/" + name, top, owner, error);
}

}  // namespace

std::optional<dev_t> homeTrashDevice(const TrashOwner& owner) {
    std::string folder = owner.homeTrash;
    while (true) {
        struct stat info {};
        if (::stat(folder.c_str(), &info) == 0) {
            return info.st_dev;
        }
        if (folder == "/") {
            return std::nullopt;
        }
        folder = parentPath(folder);
    }
}

std::optional<TrashDirectory> homeTrashDirectory(const TrashOwner& owner, int& error) {
    return homeTrash(owner, error);
}

std::optional<TrashDirectory> volumeTrashDirectory(const TrashOwner& owner, const struct stat& item,
                                                   const std::string& volumeTop, int& error) {
    return volumeTrash(owner, item, volumeTop, error);
}

}  // namespace velmora::detail
