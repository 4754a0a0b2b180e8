#include "helper/trash_helper.hpp"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>

#include <cerrno>
#include <charconv>

#include "catalogue/trash_reply.hpp"
#include "platform/file_path.hpp"
#include "platform/standardized_path.hpp"

namespace velmora {

TrashRequestCheck checkTrashRequestPath(std::string_view path, FileDescriptor& parent) {
    return detail::checkTrashRequestPath(path, parent, detail::TrashRequestCalls{});
}

TrashRequestCheck detail::checkTrashRequestPath(std::string_view path, FileDescriptor& parent,
                                                const TrashRequestCalls& calls) {
    parent.reset();
    if (path.empty() || path.front() != '/') {
        return TrashRequestCheck::notAbsolute;
    }
    if (!isNormalisedAbsolutePath(path)) {
        return TrashRequestCheck::notNormalised;
    }
    const std::string folder = parentPath(path);
    if (path == "/" || folder == "/") {
        return TrashRequestCheck::topLevel;
    }
    // Name the failing component precisely before opening: a link and a missing folder are
    // different answers.
    for (std::size_t slash = path.find('/', 1); slash != std::string_view::npos;
         slash = path.find('/', slash + 1)) {
        const std::string prefix(path.substr(0, slash));
        struct stat info {};
        if (::lstat(prefix.c_str(), &info) != 0) {
            return TrashRequestCheck::missing;
        }
        if (S_ISLNK(info.st_mode)) {
            return TrashRequestCheck::linkInPath;
        }
        if (!S_ISDIR(info.st_mode)) {
            return TrashRequestCheck::missing;
        }
    }
    // The folders were checked by name above; one may still be swapped for a link or another
    // folder before it is opened, so the open refuses links itself and the folder it reached is
    // compared with the one the path names now.
    FileDescriptor opened = calls.openFolder(folder);
    if (!opened) {
        return errno == ENOENT ? TrashRequestCheck::missing : TrashRequestCheck::parentChanged;
    }
    struct stat atPath {};
    struct stat atFd {};
    if (::lstat(folder.c_str(), &atPath) != 0 || ::fstat(opened.get(), &atFd) != 0 ||
        atPath.st_dev != atFd.st_dev || atPath.st_ino != atFd.st_ino) {
        return TrashRequestCheck::parentChanged;
    }
    const std::string name(lastPathComponent(path));
    struct stat item {};
    if (::fstatat(opened.get(), name.c_str(), &item, AT_SYMLINK_NOFOLLOW) != 0) {
        return TrashRequestCheck::missing;
    }
    parent = std::move(opened);
    return TrashRequestCheck::accepted;
}

std::optional<std::vector<std::string>> parseTrashRequest(std::string_view input) {
    if (input.size() > trashRequestMaxBytes) {
        return std::nullopt;
    }
    std::vector<std::string> paths;
    while (!input.empty()) {
        const std::size_t end = input.find('\0');
        const std::string_view entry = input.substr(0, end);
        if (!entry.empty()) {
            if (paths.size() == trashRequestMaxPaths) {
                return std::nullopt;
            }
            paths.emplace_back(entry);
        }
        if (end == std::string_view::npos) {
            break;
        }
        input.remove_prefix(end + 1);
    }
    return paths;
}

TrashHelperExit runTrashRequest(const std::vector<std::string>& paths, const Trash& trash,
                                const UninstallPlaces& places, std::string* reply) {
    // Textual, and so sound only for paths without links: each moved path is checked for links
    // on the disk below, and one with a link in it is not moved.
    for (const std::string& path : paths) {
        if (!places.holds(path)) {
            return TrashHelperExit::outsidePlaces;
        }
    }
    TrashHelperExit exit = TrashHelperExit::allMoved;
    for (const std::string& path : paths) {
        FileDescriptor parent;
        if (checkTrashRequestPath(path, parent) != TrashRequestCheck::accepted) {
            exit = TrashHelperExit::someNotMoved;
            continue;
        }
        const TrashResult moved =
            trash.putAt(parent.get(), std::string(lastPathComponent(path)), path);
        if (!moved.trashed) {
            exit = TrashHelperExit::someNotMoved;
        } else if (reply != nullptr) {
            appendTrashReply(*reply, path, moved.trashed->path);
        }
    }
    return exit;
}

std::optional<HelperCaller> helperCaller(const char* pkexecUid) {
    if (pkexecUid == nullptr || *pkexecUid == '\0') {
        return std::nullopt;
    }
    const std::string_view text(pkexecUid);
    uid_t uid = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), uid);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr ||
        found->pw_dir == nullptr || found->pw_dir[0] != '/') {
        return std::nullopt;
    }
    HelperCaller caller;
    caller.account.uid = uid;
    caller.account.name = found->pw_name != nullptr ? found->pw_name : "";
    // Resolved once here: acting for the caller, the trash is then opened without any link, and
    // the requested paths are compared with the caller's places as text.
    caller.account.home = resolvedPath(found->pw_dir).value_or(standardizedPath(found->pw_dir));
    caller.gid = found->pw_gid;
    return caller;
}

TrashOwner HelperCaller::trashOwner() const {
    return TrashOwner::forAccount(account, gid, nullptr);
}

UninstallPlaces HelperCaller::uninstallPlaces() const {
    CatalogueEnvironment environment;
    environment.home = account.home;
    return UninstallPlaces::of(environment);
}

std::optional<TrashOwner> trashOwnerForCaller(const char* pkexecUid) {
    const std::optional<HelperCaller> caller = helperCaller(pkexecUid);
    return caller ? std::optional(caller->trashOwner()) : std::nullopt;
}

}  // namespace velmora
