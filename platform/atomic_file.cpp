#include "platform/atomic_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>

#include "platform/file_descriptor.hpp"
#include "platform/file_path.hpp"

namespace velmora {

bool makeFolders(const std::string& folder) {
    if (folder.empty()) {
        return true;
    }
    // Create each missing component from the top, without recursion.
    for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        const std::string prefix = folder.substr(0, slash);
        if (::mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) {
            return false;
        }
        if (slash == std::string::npos) {
            return true;
        }
    }
}

bool writeFileAtomically(const std::string& path, std::string_view contents) {
    const auto slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash);
    if (slash != std::string::npos && slash > 0 && !makeFolders(folder)) {
        return false;
    }
    std::random_device random;
    const std::string temporary = path + ".tmp-" + std::to_string(random());
    {
        FileDescriptor fd(
            ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600));
        if (fd.get() < 0) {
            return false;
        }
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
    if (directory.get() >= 0) {
        ::fsync(directory.get());
    }
    return true;
}

namespace {

// The whole of an open regular file of at most `maxBytes`, optionally only of `owner`.
std::optional<std::string> readWhole(int fd, std::size_t maxBytes, std::optional<uid_t> owner) {
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
        static_cast<std::size_t>(info.st_size) > maxBytes || (owner && info.st_uid != *owner)) {
        return std::nullopt;
    }
    std::string contents;
    char buffer[65536];
    while (true) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return std::nullopt;
        }
        if (got == 0) {
            return contents;
        }
        if (contents.size() + static_cast<std::size_t>(got) > maxBytes) {
            return std::nullopt;
        }
        contents.append(buffer, static_cast<std::size_t>(got));
    }
}

constexpr int readFlags = O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;

}  // namespace

std::optional<std::string> readSmallFile(const std::string& path, std::size_t maxBytes) {
    FileDescriptor fd(::open(path.c_str(), readFlags));
    if (fd.get() < 0) {
        return std::nullopt;
    }
    return readWhole(fd.get(), maxBytes, std::nullopt);
}

std::optional<std::string> storeTarget(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        return errno == ENOENT ? std::optional(path) : std::nullopt;
    }
    if (!S_ISLNK(info.st_mode)) {
        return path;
    }
    std::optional<std::string> target = resolvedPath(path);
    struct stat targetInfo {};
    if (!target || ::lstat(target->c_str(), &targetInfo) != 0 || !S_ISREG(targetInfo.st_mode) ||
        targetInfo.st_uid != ::geteuid()) {
        return std::nullopt;
    }
    return target;
}

std::optional<std::string> readStoreFile(const std::string& path, std::size_t maxBytes) {
    const std::optional<std::string> target = storeTarget(path);
    if (!target) {
        return std::nullopt;
    }
    FileDescriptor fd(::open(target->c_str(), readFlags));
    if (fd.get() < 0) {
        return std::nullopt;
    }
    // A file reached through a link must still be the user's own when it is read.
    return readWhole(fd.get(), maxBytes,
                     *target == path ? std::nullopt : std::optional(::geteuid()));
}

bool writeStoreFile(const std::string& path, std::string_view contents) {
    const std::optional<std::string> target = storeTarget(path);
    return target && writeFileAtomically(*target, contents);
}

}  // namespace velmora
