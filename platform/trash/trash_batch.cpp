#include "platform/trash/trash_batch.hpp"

#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>

#include "platform/allocated_size.hpp"
#include "platform/directory_reader.hpp"
#include "platform/file_path.hpp"
#include "platform/mount_root.hpp"
#include "platform/trash/trash_info.hpp"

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

FileIdentity identityIn(const struct stat& info) {
    return {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

bool isSameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool meetsExpectation(const struct stat& item, const ItemExpectation& expected) {
    if (expected.isDirectory && S_ISDIR(item.st_mode) != *expected.isDirectory) {
        return false;
    }
    return !expected.identity || *expected.identity == identityIn(item);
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

// Whether `path` still names the folder `identity`, a link there not followed.
bool leadsTo(const std::string& path, const FileIdentity& identity) {
    struct stat info {};
    return ::fstatat(AT_FDCWD, path.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
           identityIn(info) == identity;
}

}  // namespace

const TrashBatch::KeptDirectory* TrashBatch::directoryFor(const struct stat& item,
                                                          const std::string& resolvedFolder,
                                                          int& error) {
    if (!homeDevice_) {
        homeDevice_ = detail::homeTrashDevice(trash_.owner());
    }
    const bool home = *homeDevice_ && **homeDevice_ == item.st_dev;
    const std::string volumeTop = home ? std::string() : mountRootOf(resolvedFolder);
    const auto same = [&](const KeptDirectory& kept) {
        return kept.device == item.st_dev && kept.directory.volumeTop == volumeTop;
    };
    // A trash renamed, or its files/ or info/ replaced, since it was opened is opened anew: what
    // is reported of each item must be where it is.
    const auto found = std::find_if(kept_.begin(), kept_.end(), same);
    if (found != kept_.end()) {
        if (leadsTo(joinPath(found->directory.path, "files"), found->files) &&
            leadsTo(joinPath(found->directory.path, "info"), found->info)) {
            return &*found;
        }
        kept_.erase(found);
    }
    std::optional<detail::TrashDirectory> directory =
        home ? detail::homeTrashDirectory(trash_.owner(), error)
             : detail::volumeTrashDirectory(trash_.owner(), item, volumeTop, error);
    if (!directory) {
        return nullptr;
    }
    const std::optional<FileIdentity> files = identityOf(directory->files.get());
    const std::optional<FileIdentity> info = identityOf(directory->info.get());
    if (!files || !info) {
        error = errno;
        return nullptr;
    }
    kept_.push_back(KeptDirectory{std::move(*directory), *files, *info, item.st_dev});
    return &kept_.back();
}

TrashResult TrashBatch::putBeneath(const ItemAnchor& anchor, std::string_view relative,
                                   const ItemExpectation& expected) {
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
    const FileDescriptor parent = trash_.calls().openFolder(anchor.fd(), folder);
    if (!parent) {
        return refusedWith(errno);
    }
    return putAt(parent.get(), name, anchor.pathOf(relative), expected);
}

TrashResult TrashBatch::putAt(int parentFd, const std::string& name,
                              const std::string& originalPath, const ItemExpectation& expected) {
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
    const std::optional<std::string> resolvedFolder = pathOfOpenFolder(parentFd);
    if (!resolvedFolder) {
        return TrashResult{std::nullopt, errno, TrashFailure::changed};
    }
    int error = 0;
    const KeptDirectory* kept = directoryFor(item, *resolvedFolder, error);
    if (kept == nullptr) {
        return failedWith(error);
    }
    // Its own folders never go into the trash: info/ holds the record of every item in it.
    if (identityIn(item) == kept->files || identityIn(item) == kept->info) {
        return failedWith(EINVAL);
    }
    const detail::TrashDirectory* directory = &kept->directory;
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
        const bool written =
            ::fstat(infoFile.get(), &infoStat) == 0 &&
            (infoStat.st_uid == trash_.owner().uid ||
             ::fchown(infoFile.get(), trash_.owner().uid, trash_.owner().gid) == 0) &&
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
        if (trash_.calls().beforeRename) {
            trash_.calls().beforeRename(parentFd, name);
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

}  // namespace velmora
