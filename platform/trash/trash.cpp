#include "platform/trash/trash.hpp"

#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>

#include "platform/allocated_size.hpp"
#include "platform/file_path.hpp"
#include "platform/mount_root.hpp"
#include "platform/standardized_path.hpp"
#include "platform/trash/trash_directory.hpp"
#include "platform/trash/trash_info.hpp"
#include "platform/trash/tree_removal.hpp"
#include "platform/xdg_folders.hpp"

namespace velmora {
namespace {

constexpr std::string_view kInfoSuffix = ".trashinfo";
// Room for ".<number>" after a name, so a long name still fits with its suffix.
constexpr std::size_t kNumberRoom = 8;
constexpr int kMaxAttempts = 100000;

// The item's name, shortened when the trash's info file name would pass NAME_MAX. Cut between
// UTF-8 characters, never inside one; a character is at most four bytes, so when no lead byte
// stands within the last three before the cut, the name is not UTF-8 there and is cut by bytes.
std::string trashNameBase(const std::string& name) {
    constexpr std::size_t kLongest = NAME_MAX - kInfoSuffix.size() - kNumberRoom;
    if (name.size() <= kLongest) {
        return name;
    }
    const auto isContinuation = [&](std::size_t at) {
        return (static_cast<unsigned char>(name[at]) & 0xC0) == 0x80;
    };
    for (std::size_t length = kLongest; length + 3 >= kLongest; --length) {
        if (!isContinuation(length)) {
            return name.substr(0, length);
        }
    }
    return name.substr(0, kLongest);
}

std::string joined(const std::string& folder, std::string_view name) {
    std::string path = folder == "/" ? std::string() : folder;
    path += '/';
    path += name;
    return path;
}

// Where the item came from, as the `.trashinfo` records it: the path itself for the home trash,
// relative to the mount top for a volume's trash.
std::string recordedOrigin(const detail::TrashDirectory& directory, const std::string& originalPath,
                           const std::string& resolvedFolder, const std::string& name) {
    if (directory.volumeTop.empty()) {
        return originalPath;
    }
    const std::string full = joined(resolvedFolder, name);
    const std::size_t skip = directory.volumeTop == "/" ? 1 : directory.volumeTop.size() + 1;
    return full.substr(skip);
}

bool exists(int folderFd, const std::string& name) {
    struct stat info {};
    return ::fstatat(folderFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 || errno != ENOENT;
}

int moveWithoutReplacing(int fromFd, const std::string& from, int toFd, const std::string& to) {
    if (::renameat2(fromFd, from.c_str(), toFd, to.c_str(), RENAME_NOREPLACE) == 0) {
        return 0;
    }
    if (errno != EINVAL) {
        return errno;
    }
    // A file system without RENAME_NOREPLACE: the name was just found free.
    return ::renameat(fromFd, from.c_str(), toFd, to.c_str()) == 0 ? 0 : errno;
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
        return TrashResult{std::nullopt, EINVAL};
    }
    const std::string standard = standardizedPath(path);
    if (standard == "/") {
        return TrashResult{std::nullopt, EINVAL};
    }
    const FileDescriptor parent(
        ::open(parentPath(standard).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!parent) {
        return TrashResult{std::nullopt, errno};
    }
    return putAt(parent.get(), std::string(lastPathComponent(standard)), standard);
}

TrashResult Trash::putAt(int parentFd, const std::string& name,
                         const std::string& originalPath) const {
    if (!isNormalisedAbsolutePath(originalPath) || originalPath == "/" || name.empty() ||
        name == "." || name == ".." || name.find('/') != std::string::npos) {
        return TrashResult{std::nullopt, EINVAL};
    }
    struct stat item {};
    if (::fstatat(parentFd, name.c_str(), &item, AT_SYMLINK_NOFOLLOW) != 0) {
        return TrashResult{std::nullopt, errno};
    }
    const std::optional<std::string> resolvedFolder =
        resolvedPath("/proc/self/fd/" + std::to_string(parentFd));
    if (!resolvedFolder) {
        return TrashResult{std::nullopt, errno};
    }
    int error = 0;
    std::optional<detail::TrashDirectory> directory =
        detail::trashDirectoryFor(owner_, item, *resolvedFolder, error);
    if (!directory) {
        return TrashResult{std::nullopt, error};
    }
    // Its own folders never go into the trash: info/ holds the record of every item in it.
    for (const FileDescriptor* own : {&directory->files, &directory->info}) {
        struct stat folder {};
        if (::fstat(own->get(), &folder) == 0 && folder.st_dev == item.st_dev &&
            folder.st_ino == item.st_ino) {
            return TrashResult{std::nullopt, EINVAL};
        }
    }
    const std::string info = trashInfoText(
        recordedOrigin(*directory, originalPath, *resolvedFolder, name), std::time(nullptr));
    const std::string base = trashNameBase(name);
    for (int attempt = 1; attempt <= kMaxAttempts; ++attempt) {
        const std::string candidate = attempt == 1 ? base : base + "." + std::to_string(attempt);
        const std::string infoName = candidate + std::string(kInfoSuffix);
        // The info file is the claim on the name: made exclusively, before the move.
        FileDescriptor infoFile(::openat(directory->info.get(), infoName.c_str(),
                                         O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                                         0600));
        if (!infoFile) {
            if (errno == EEXIST) {
                continue;
            }
            return TrashResult{std::nullopt, errno};
        }
        const auto dropInfo = [&] { ::unlinkat(directory->info.get(), infoName.c_str(), 0); };
        if (exists(directory->files.get(), candidate)) {
            dropInfo();
            continue;
        }
        struct stat infoStat {};
        const bool written = ::fstat(infoFile.get(), &infoStat) == 0 &&
                             (infoStat.st_uid == owner_.uid ||
                              ::fchown(infoFile.get(), owner_.uid, owner_.gid) == 0) &&
                             writeAll(infoFile.get(), info);
        if (!written) {
            const int writeError = errno;
            dropInfo();
            return TrashResult{std::nullopt, writeError};
        }
        infoFile.reset();
        const int moveError =
            moveWithoutReplacing(parentFd, name, directory->files.get(), candidate);
        if (moveError != 0) {
            dropInfo();
            if (moveError == EEXIST) {
                continue;
            }
            return TrashResult{std::nullopt, moveError};
        }
        TrashedFile trashed;
        trashed.path = joined(directory->path, "files/" + candidate);
        trashed.infoPath = joined(directory->path, "info/" + infoName);
        trashed.identity = ExactFileIdentity::at(directory->files.get(), candidate);
        trashed.sizeBytes = allocatedSizeAt(directory->files.get(), candidate);
        return TrashResult{std::move(trashed), 0};
    }
    return TrashResult{std::nullopt, EEXIST};
}

bool Trash::holds(const std::string& path) const {
    if (!isNormalisedAbsolutePath(path) || path == "/") {
        return false;
    }
    const std::string files = parentPath(path);
    if (lastPathComponent(files) != "files" || resolvedPath(files) != files) {
        return false;
    }
    const std::string trash = parentPath(files);
    if (resolvedPath(owner_.homeTrash) == trash) {
        return true;
    }
    const std::string uid = std::to_string(owner_.uid);
    const std::string_view trashName = lastPathComponent(trash);
    const std::string above = parentPath(trash);
    if (trashName == ".Trash-" + uid) {
        return isMountRoot(above);
    }
    return trashName == uid && lastPathComponent(above) == ".Trash" &&
           isMountRoot(parentPath(above));
}

EraseResult Trash::erase(const std::string& path, const ExactFileIdentity& expected) const {
    if (!holds(path)) {
        return EraseResult::skipped;
    }
    const std::string files = parentPath(path);
    const FileDescriptor filesFd = openFolderWithoutLinks(files);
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
    const FileDescriptor infoFd = openFolderWithoutLinks(joined(parentPath(files), "info"));
    if (infoFd) {
        ::unlinkat(infoFd.get(), (name + std::string(kInfoSuffix)).c_str(), 0);
    }
    return EraseResult::erased;
}

}  // namespace velmora
