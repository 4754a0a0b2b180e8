/*
 * Reads small files whole under a size limit, and replaces files by renaming a finished temporary
 * file over the old one. The store functions put one step in front: `storeTarget` decides which
 * file a path stands for, and reading, writing and setting aside all work on its answer. They
 * resolve the path afresh on each call and remember nothing in between. To keep a store that could
 * not be read, `setStoreAside` has to succeed before `writeStoreFile` is called.
 */
#include "platform/atomic_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>

#include "platform/file_descriptor.hpp"
#include "platform/file_path.hpp"

namespace velmora {

namespace {

// The folder `path` names lies in: "." for a bare name, "/" for a name just below the root.
std::string parentFolder(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

bool isOwnFolder(const std::string& folder) {
    std::string existing = folder.empty() ? "." : folder;
    struct stat info {};
    // Up to the nearest folder that exists, which is where a missing one would be made.
    while (::stat(existing.c_str(), &info) != 0) {
        // Only a missing folder sends the search upwards; any other error leaves the owner
        // unknown, so the answer is no. "/" and "." are their own parents in `parentFolder`, so
        // without this stop the loop would not end.
        if (errno != ENOENT || existing == "/" || existing == ".") {
            return false;
        }
        existing = parentFolder(existing);
    }
    return S_ISDIR(info.st_mode) && info.st_uid == ::geteuid();
}

bool makeFolders(const std::string& folder) {
    if (folder.empty()) {
        return true;
    }
    // Create each missing component from the top, without recursion. The first one made must go
    // into a folder of ours; those below it are then ours too.
    bool checked = false;
    // For "/a/b/c" the prefixes are "/a", "/a/b" and "/a/b/c". Starting at index 1 skips the root,
    // whose prefix would be empty; at the last component `find` gives `npos`, so `substr` takes
    // the whole path and the loop returns.
    for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        const std::string prefix = folder.substr(0, slash);
        struct stat info {};
        if (::stat(prefix.c_str(), &info) != 0) {
            if (errno != ENOENT || (!checked && !isOwnFolder(parentFolder(prefix)))) {
                return false;
            }
            checked = true;
            // Another process may make the same folder between the `stat` and this call, so EEXIST
            // is no failure.
            if (::mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) {
                return false;
            }
        }
        if (slash == std::string::npos) {
            return true;
        }
    }
}

bool writeFileAtomically(const std::string& path, std::string_view contents) {
    const auto slash = path.rfind('/');
    // For a name just below the root this is empty: there is nothing to create, and the open at
    // the end puts "/" in its place.
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash);
    if (slash != std::string::npos && slash > 0 && !makeFolders(folder)) {
        return false;
    }
    std::random_device random;
    // The temporary file lies beside the target because a rename works only within one file
    // system. The random number keeps writers apart, and O_EXCL makes the open fail if the name is
    // taken all the same.
    const std::string temporary = path + ".tmp-" + std::to_string(random());
    {
        FileDescriptor fd(
            ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600));
        if (fd.get() < 0) {
            return false;
        }
        // The contents must be on disk before the rename, or a crash could leave the final name on
        // an empty or partial file.
        if (!writeAll(fd.get(), contents) || ::fsync(fd.get()) != 0) {
            ::unlink(temporary.c_str());
            return false;
        }
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    FileDescriptor directory(
        ::open(folder.empty() ? "/" : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // The new file is already in place here. This fsync helps the rename itself last through a
    // crash, and its result does not change the answer.
    if (directory.get() >= 0) {
        ::fsync(directory.get());
    }
    return true;
}

namespace {

// The whole of an open regular file of at most `maxBytes`, optionally only of `owner`, into
// `contents`.
StoreRead::State readWhole(int fd, std::size_t maxBytes, std::optional<uid_t> owner,
                           std::string& contents) {
    using State = StoreRead::State;
    struct stat info {};
    // The checks ask the open descriptor, not the path, so they describe the very file that is
    // read even if the path is replaced meanwhile.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        return State::unreadable;
    }
    if (owner && info.st_uid != *owner) {
        return State::refused;
    }
    // A file of exactly `maxBytes` passes. The reported size is only a first test, as it may
    // differ from what reading yields, so the loop below counts the bytes again.
    if (static_cast<std::size_t>(info.st_size) > maxBytes) {
        return State::tooLarge;
    }
    char buffer[65536];
    while (true) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return State::unreadable;
        }
        if (got == 0) {
            return State::read;
        }
        // A file that grows while it is read.
        if (contents.size() + static_cast<std::size_t>(got) > maxBytes) {
            return State::tooLarge;
        }
        contents.append(buffer, static_cast<std::size_t>(got));
    }
}

// O_NONBLOCK keeps the open from waiting for a writer on a FIFO, which `readWhole` then turns
// down. O_NOCTTY keeps a terminal from becoming the process's controlling terminal.
constexpr int readFlags = O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW | O_NONBLOCK;

StoreRead readOpened(const std::string& path, std::size_t maxBytes, int flags,
                     std::optional<uid_t> owner) {
    using State = StoreRead::State;
    FileDescriptor fd(::open(path.c_str(), flags));
    if (fd.get() < 0) {
        // ENOTDIR means that a parent in the path is not a folder, so nothing can be there either.
        // A link refused by O_NOFOLLOW fails with another error and counts as unreadable.
        return {errno == ENOENT || errno == ENOTDIR ? State::missing : State::unreadable, {}};
    }
    StoreRead result;
    result.state = readWhole(fd.get(), maxBytes, owner, result.text);
    // Drops the part read before a failure, so `text` is filled only in the `read` state.
    if (result.state != State::read) {
        result.text.clear();
    }
    return result;
}

}  // namespace

StoreRead readBoundedFile(const std::string& path, std::size_t maxBytes, LastLink links) {
    return readOpened(path, maxBytes,
                      links == LastLink::follow ? readFlags & ~O_NOFOLLOW : readFlags,
                      std::nullopt);
}

std::optional<std::string> readSmallFile(const std::string& path, std::size_t maxBytes,
                                         LastLink links) {
    StoreRead found = readBoundedFile(path, maxBytes, links);
    return found.state == StoreRead::State::read ? std::optional(std::move(found.text))
                                                 : std::nullopt;
}

std::optional<std::string> storeTarget(const std::string& path) {
    struct stat info {};
    // `lstat` sees the link itself, so a link to a missing file is refused further down and not
    // mistaken for a store that does not exist yet.
    if (::lstat(path.c_str(), &info) != 0) {
        return errno == ENOENT && isOwnFolder(parentFolder(path)) ? std::optional(path)
                                                                  : std::nullopt;
    }
    if (!S_ISLNK(info.st_mode)) {
        return isOwnFolder(parentFolder(path)) ? std::optional(path) : std::nullopt;
    }
    std::optional<std::string> target = resolvedPath(path);
    struct stat targetInfo {};
    // The folder is checked as well as the file, because a write creates its temporary file there
    // and renames it over this one.
    if (!target || ::lstat(target->c_str(), &targetInfo) != 0 || !S_ISREG(targetInfo.st_mode) ||
        targetInfo.st_uid != ::geteuid() || !isOwnFolder(parentFolder(*target))) {
        return std::nullopt;
    }
    return target;
}

StoreRead readStore(const std::string& path, std::size_t maxBytes) {
    using State = StoreRead::State;
    const std::optional<std::string> target = storeTarget(path);
    if (!target) {
        return {State::refused, {}};
    }
    // A file reached through a link must still be the user's own when it is read.
    return readOpened(*target, maxBytes, readFlags,
                      *target == path ? std::nullopt : std::optional(::geteuid()));
}

std::optional<std::string> readStoreFile(const std::string& path, std::size_t maxBytes) {
    StoreRead found = readStore(path, maxBytes);
    return found.state == StoreRead::State::read ? std::optional(std::move(found.text))
                                                 : std::nullopt;
}

bool writeStoreFile(const std::string& path, std::string_view contents) {
    const std::optional<std::string> target = storeTarget(path);
    // Writing to `path` instead would rename the new file over the link and leave the file it
    // leads to unchanged.
    return target && writeFileAtomically(*target, contents);
}

bool setStoreAside(const std::string& path) {
    const std::optional<std::string> target = storeTarget(path);
    if (!target) {
        return false;
    }
    struct stat info {};
    if (::lstat(target->c_str(), &info) != 0) {
        // With nothing at the target there is nothing to keep, so the caller may go on and write.
        return errno == ENOENT;
    }
    // Through a link the file gets a second name, so the link still leads to the name the next
    // write replaces; otherwise the store is moved out of the way.
    const bool keepName = *target != path;
    // Tries ".unreadable", then ".unreadable-2" up to ".unreadable-100". Both calls fail with
    // EEXIST instead of replacing a file, and only that error moves on to the next name.
    for (int attempt = 1; attempt <= 100; ++attempt) {
        const std::string aside =
            *target + ".unreadable" + (attempt == 1 ? "" : "-" + std::to_string(attempt));
        const int done = keepName ? ::link(target->c_str(), aside.c_str())
                                  : ::renameat2(AT_FDCWD, target->c_str(), AT_FDCWD, aside.c_str(),
                                                RENAME_NOREPLACE);
        if (done == 0) {
            return true;
        }
        if (errno != EEXIST) {
            return false;
        }
    }
    return false;
}

}  // namespace velmora
