/*
 * Checks, joins and resolves absolute paths, and opens folders without following links. The
 * lexical checks and the name-by-name opens share one component splitter, so both see a path cut
 * up in the same way. The openers check the form of the path first and walk it only afterwards,
 * handing back a descriptor that is not open when a step fails. Opening below an anchor asks the
 * kernel to resolve the whole path in one call and falls back to one name per call.
 */
#include "platform/file_path.hpp"

#include <fcntl.h>
#include <limits.h>
#include <linux/openat2.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include <cstdlib>
#include <memory>
#include <string>

namespace velmora {
namespace {

// O_NOFOLLOW guards only the last component of the path given to an open call. That is why the
// loops below pass a single name each time: a link in the middle of a longer path would be
// followed.
constexpr int folderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// Calls `visit` with each component of a path, empty ones included.
template <typename Visit>
void forEachComponent(std::string_view path, Visit visit) {
    std::size_t start = 0;
    // The `<=` lets a trailing slash show up as an empty last component: "a/" gives "a" and then
    // "", while "a" gives only "a". An empty path gives one empty component.
    while (start <= path.size()) {
        std::size_t slash = path.find('/', start);
        if (slash == std::string_view::npos) {
            slash = path.size();
        }
        visit(path.substr(start, slash - start));
        start = slash + 1;
    }
}

}  // namespace

bool isNormalisedAbsolutePath(std::string_view path) {
    if (path == "/") {
        return true;
    }
    if (path.empty() || path.front() != '/') {
        return false;
    }
    bool normal = true;
    forEachComponent(path.substr(1), [&](std::string_view component) {
        if (component.empty() || component == "." || component == "..") {
            normal = false;
        }
    });
    return normal;
}

void appendPathComponent(std::string& path, std::string_view name) {
    if (path.empty() || path.back() != '/') {
        path.push_back('/');
    }
    path.append(name);
}

std::string joinPath(std::string_view folder, std::string_view name) {
    std::string result;
    result.reserve(folder.size() + 1 + name.size());
    result.append(folder);
    appendPathComponent(result, name);
    return result;
}

std::string parentPath(std::string_view path) {
    // A slash at index 0 is the root itself and has to be kept, so "/a" takes the early return;
    // cutting there would leave an empty string.
    const std::size_t slash = path.rfind('/');
    if (slash == std::string_view::npos || slash == 0) {
        return "/";
    }
    return std::string(path.substr(0, slash));
}

std::optional<std::string> resolvedPath(const std::string& path) {
    // With a null buffer `realpath` allocates the result with malloc, so it has to be released
    // with `free`.
    std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr),
                                                         &std::free);
    if (resolved == nullptr) {
        return std::nullopt;
    }
    return std::string(resolved.get());
}

std::string scannedPlace(const std::string& path, const std::string& home) {
    // The character after the prefix must be a slash, so "/home/ab" does not count as lying under
    // "/home/a".
    const auto under = [](std::string_view inner, std::string_view outer) {
        return inner == outer || (inner.size() > outer.size() && inner.starts_with(outer) &&
                                  inner[outer.size()] == '/');
    };
    if (home.empty() || home == "/") {
        return path;
    }
    const std::optional<std::string> resolved = resolvedPath(path);
    const std::optional<std::string> resolvedHome = resolvedPath(home);
    if (!resolved || !resolvedHome || *resolvedHome == "/") {
        return path;
    }
    if (under(*resolved, *resolvedHome)) {
        // With home "/home/u" linking to "/data/u", the path "/data/u/x" resolves under the
        // resolved home but is not spelled under `home`. The tail "/x" is then put after
        // "/home/u". A path already spelled under `home` keeps its spelling.
        return under(path, home) ? path : home + resolved->substr(resolvedHome->size());
    }
    // Named as a place in the home, it lies elsewhere: what is there is judged where it lies,
    // not as the home's.
    return under(path, home) || under(path, *resolvedHome) ? *resolved : path;
}

std::optional<std::string> pathOfOpenFolder(int fd) {
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    std::string path(PATH_MAX, '\0');
    const ssize_t length = ::readlink(link.c_str(), path.data(), path.size());
    // `readlink` cuts a long target without an error and adds no terminator, so a completely
    // filled buffer is treated as too long.
    if (length <= 0 || static_cast<std::size_t>(length) >= path.size()) {
        errno = length < 0 ? errno : ENAMETOOLONG;
        return std::nullopt;
    }
    path.resize(static_cast<std::size_t>(length));
    // A removed folder reads "<path> (deleted)", one outside this process's root no absolute
    // path: both fail here, as does a path that now leads elsewhere.
    if (!isNormalisedAbsolutePath(path)) {
        errno = ENOENT;
        return std::nullopt;
    }
    struct stat open {};
    struct stat named {};
    if (::fstat(fd, &open) != 0 || ::stat(path.c_str(), &named) != 0) {
        return std::nullopt;
    }
    // An inode number is unique only within its device, so both must match to show that the path
    // still names the open folder.
    if (open.st_dev != named.st_dev || open.st_ino != named.st_ino) {
        errno = ENOENT;
        return std::nullopt;
    }
    return path;
}

FileDescriptor openFolderWithoutLinks(std::string_view path) {
    if (!isNormalisedAbsolutePath(path)) {
        return FileDescriptor();
    }
    FileDescriptor folder(::open("/", folderFlags));
    if (path == "/") {
        return folder;
    }
    bool failed = false;
    // "/" has returned by now; its remainder is empty and would be visited as one empty name. The
    // next folder is opened relative to the current one before the assignment replaces that
    // descriptor, and `failed` turns the remaining visits into no-ops.
    forEachComponent(path.substr(1), [&](std::string_view component) {
        if (failed) {
            return;
        }
        const std::string name(component);
        FileDescriptor next(::openat(folder.get(), name.c_str(), folderFlags));
        failed = !next;
        folder = std::move(next);
    });
    return folder;
}

bool isNormalisedRelativePath(std::string_view relative) {
    // The splitter would report one empty component here and reject the path, so the anchor itself
    // needs its own answer.
    if (relative.empty()) {
        return true;
    }
    bool normal = true;
    forEachComponent(relative, [&](std::string_view component) {
        if (component.empty() || component == "." || component == "..") {
            normal = false;
        }
    });
    return normal;
}

FileDescriptor detail::openFolderBeneathByName(int anchorFd, std::string_view relative) {
    if (!isNormalisedRelativePath(relative)) {
        errno = EINVAL;
        return FileDescriptor();
    }
    // Opening "." yields a separate descriptor, so the walk can replace and close its own while
    // `anchorFd` stays with the caller.
    FileDescriptor folder(::openat(anchorFd, ".", folderFlags));
    if (relative.empty() || !folder) {
        return folder;
    }
    forEachComponent(relative, [&](std::string_view component) {
        // Skipping the remaining names keeps the errno of the step that failed.
        if (!folder) {
            return;
        }
        const std::string name(component);
        folder = FileDescriptor(::openat(folder.get(), name.c_str(), folderFlags));
    });
    return folder;
}

FileDescriptor openFolderBeneath(int anchorFd, std::string_view relative) {
    if (!isNormalisedRelativePath(relative)) {
        errno = EINVAL;
        return FileDescriptor();
    }
    // The kernel refuses an empty path with ENOENT, so the anchor is named ".".
    const std::string path = relative.empty() ? std::string(".") : std::string(relative);
    // Fields left unset must be zero: `openat2` rejects a nonzero mode when no file is being
    // created.
    open_how how{};
    how.flags = static_cast<std::uint64_t>(folderFlags);
    how.resolve = RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS | RESOLVE_BENEATH;
    // EAGAIN: a rename elsewhere raced the lookup, which the kernel will not vouch for; ENOSYS
    // and EPERM: no `openat2` here (an old kernel, or a filter that forbids it).
    for (int attempt = 0; attempt < 3; ++attempt) {
        const long fd = ::syscall(SYS_openat2, anchorFd, path.c_str(), &how, sizeof how);
        if (fd >= 0) {
            return FileDescriptor(static_cast<int>(fd));
        }
        if (errno != EAGAIN) {
            break;
        }
    }
    // Other errors, such as ENOENT or ELOOP, are answers about the path itself and are returned
    // with errno as set. Three lost races end in the fallback too.
    if (errno != ENOSYS && errno != EPERM && errno != EAGAIN) {
        return FileDescriptor();
    }
    return detail::openFolderBeneathByName(anchorFd, relative);
}

}  // namespace velmora
