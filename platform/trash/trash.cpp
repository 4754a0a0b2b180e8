#include "platform/trash/trash.hpp"

#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>

#include "platform/allocated_size.hpp"
#include "platform/directory_reader.hpp"
#include "platform/file_path.hpp"
#include "platform/mount_root.hpp"
#include "platform/standardized_path.hpp"
#include "platform/trash/trash_directory.hpp"
#include "platform/trash/trash_info.hpp"
#include "platform/trash/tree_removal.hpp"
#include "platform/xdg_folders.hpp"

namespace velmora {
namespace {

constexpr std::string_view infoSuffix = ".trashinfo";
// Room for ".<number>" after a name, so a long name still fits with its suffix.
constexpr std::size_t numberRoom = 8;
constexpr int maxAttempts = 100000;

// The item's name, shortened when the trash's info file name would pass NAME_MAX. Cut between
// UTF-8 characters, never inside one; a character is at most four bytes, so when no lead byte
// stands within the last three before the cut, the name is not UTF-8 there and is cut by bytes.
std::string trashNameBase(const std::string& name) {
    constexpr std::size_t longest = NAME_MAX - infoSuffix.size() - numberRoom;
    if (name.size() <= longest) {
        return name;
    }
    const auto isContinuation = [&](std::size_t at) {
        return (static_cast<unsigned char>(name[at]) & 0xC0) == 0x80;
    };
    for (std::size_t length = longest; length + 3 >= longest; --length) {
        if (!isContinuation(length)) {
            return name.substr(0, length);
        }
    }
    return name.substr(0, longest);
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

bool isSameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool meetsExpectation(const struct stat& item, const ItemExpectation& expected) {
    if (expected.isDirectory && S_ISDIR(item.st_mode) != *expected.isDirectory) {
        return false;
    }
    return !expected.identity ||
           *expected.identity == FileIdentity{static_cast<std::uint64_t>(item.st_dev),
                                              static_cast<std::uint64_t>(item.st_ino)};
}

TrashResult failedWith(int error) {
    return TrashResult{std::nullopt, error, TrashFailure::failed};
}

// A failure to reach the item: gone, or no longer reached the way it was.
TrashResult refusedWith(int error) {
    switch (error) {
        case ENOENT:
            return TrashResult{std::nullopt, error, TrashFailure::missing};
        case ELOOP:
        case ENOTDIR:
        case EXDEV:
            return TrashResult{std::nullopt, error, TrashFailure::changed};
        default:
            return failedWith(error);
    }
}

// Whether a rename out of `folderFd` failed because the folder itself takes no change from
// this account, rather than the Trash: the Trash's own folders were just written to.
bool isReadOnlyFolder(int folderFd, int renameError) {
    return (renameError == EACCES || renameError == EPERM || renameError == EROFS) &&
           ::faccessat(folderFd, ".", W_OK, AT_EACCESS) != 0;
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
        return failedWith(EINVAL);
    }
    const std::string standard = standardizedPath(path);
    if (standard == "/") {
        return failedWith(EINVAL);
    }
    return putBeneath(ItemAnchor::withoutLinks("/"), std::string_view(standard).substr(1));
}

TrashResult Trash::putBeneath(const ItemAnchor& anchor, std::string_view relative,
                              const ItemExpectation& expected) const {
    if (!anchor.isOpen()) {
        return TrashResult{std::nullopt, ESTALE, TrashFailure::changed};
    }
    if (relative.empty() || !isNormalisedRelativePath(relative)) {
        return failedWith(EINVAL);
    }
    const std::size_t slash = relative.rfind('/');
    const std::string_view folder =
        slash == std::string_view::npos ? std::string_view() : relative.substr(0, slash);
    const std::string name(slash == std::string_view::npos ? relative : relative.substr(slash + 1));
    const FileDescriptor parent = calls_.openFolder(anchor.fd(), folder);
    if (!parent) {
        return refusedWith(errno);
    }
    return putAt(parent.get(), name, anchor.pathOf(relative), expected);
}

TrashResult Trash::putAt(int parentFd, const std::string& name, const std::string& originalPath,
                         const ItemExpectation& expected) const {
    if (!isNormalisedAbsolutePath(originalPath) || originalPath == "/" || name.empty() ||
        name == "." || name == ".." || name.find('/') != std::string::npos) {
        return failedWith(EINVAL);
    }
    // The item is held open from here on, so every later look can tell whether the name still
    // holds this very file.
    const FileDescriptor itemFd(::openat(parentFd, name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    struct stat item {};
    if (!itemFd || ::fstat(itemFd.get(), &item) != 0) {
        return refusedWith(errno);
    }
    if (!meetsExpectation(item, expected)) {
        return TrashResult{std::nullopt, ESTALE, TrashFailure::changed};
    }
    // The folder's path now, for the trash's device and the recorded origin: a folder that is
    // moved meanwhile has none that holds, and its item stays.
    const std::optional<std::string> resolvedFolder =
        resolvedPath("/proc/self/fd/" + std::to_string(parentFd));
    if (!resolvedFolder) {
        return TrashResult{std::nullopt, errno, TrashFailure::changed};
    }
    int error = 0;
    std::optional<detail::TrashDirectory> directory =
        detail::trashDirectoryFor(owner_, item, *resolvedFolder, error);
    if (!directory) {
        return failedWith(error);
    }
    // Its own folders never go into the trash: info/ holds the record of every item in it.
    for (const FileDescriptor* own : {&directory->files, &directory->info}) {
        struct stat folder {};
        if (::fstat(own->get(), &folder) == 0 && isSameFile(folder, item)) {
            return failedWith(EINVAL);
        }
    }
    const std::string info = trashInfoText(
        recordedOrigin(*directory, originalPath, *resolvedFolder, name), std::time(nullptr));
    const std::string base = trashNameBase(name);
    for (int attempt = 1; attempt <= maxAttempts; ++attempt) {
        const std::string candidate = attempt == 1 ? base : base + "." + std::to_string(attempt);
        const std::string infoName = candidate + std::string(infoSuffix);
        // The info file is the claim on the name: made exclusively, before the move.
        FileDescriptor infoFile(::openat(directory->info.get(), infoName.c_str(),
                                         O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                                         0600));
        if (!infoFile) {
            if (errno == EEXIST) {
                continue;
            }
            return failedWith(errno);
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
            return failedWith(writeError);
        }
        infoFile.reset();
        struct stat atName {};
        if (::fstatat(parentFd, name.c_str(), &atName, AT_SYMLINK_NOFOLLOW) != 0 ||
            !isSameFile(atName, item)) {
            dropInfo();
            return TrashResult{std::nullopt, ESTALE, TrashFailure::changed};
        }
        if (calls_.beforeRename) {
            calls_.beforeRename(parentFd, name);
        }
        const int moveError =
            moveWithoutReplacing(parentFd, name, directory->files.get(), candidate);
        if (moveError != 0) {
            dropInfo();
            if (moveError == EEXIST) {
                continue;
            }
            if (moveError == ENOENT) {
                return refusedWith(moveError);
            }
            return isReadOnlyFolder(parentFd, moveError)
                       ? TrashResult{std::nullopt, moveError, TrashFailure::folderReadOnly}
                       : failedWith(moveError);
        }
        // No rename moves a file only if it is still a given one: another file that took the
        // name in the instant between the last look and the rename arrived instead, and goes
        // back where it was taken from.
        struct stat arrived {};
        if (::fstatat(directory->files.get(), candidate.c_str(), &arrived, AT_SYMLINK_NOFOLLOW) !=
                0 ||
            !isSameFile(arrived, item)) {
            if (moveWithoutReplacing(directory->files.get(), candidate, parentFd, name) == 0) {
                dropInfo();
            }
            return TrashResult{std::nullopt, ESTALE, TrashFailure::changed};
        }
        TrashedFile trashed;
        trashed.path = joined(directory->path, "files/" + candidate);
        trashed.infoPath = joined(directory->path, "info/" + infoName);
        // Read on the file that moved (the rename changed its change time), not on whatever
        // the name in files/ holds by now.
        struct stat moved {};
        if (::fstat(itemFd.get(), &moved) == 0) {
            trashed.identity = ExactFileIdentity::of(moved);
        }
        trashed.sizeBytes = allocatedSizeAt(directory->files.get(), candidate);
        return TrashResult{std::move(trashed), 0, TrashFailure::none};
    }
    return failedWith(EEXIST);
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
    const FileDescriptor infoFd = openSubfolder(trashFd.get(), "info");
    if (infoFd) {
        ::unlinkat(infoFd.get(), (name + std::string(infoSuffix)).c_str(), 0);
    }
    return EraseResult::erased;
}

}  // namespace velmora
