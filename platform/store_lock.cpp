/*
 * Makes the writers of a store take turns, and tells whether its file has changed. take checks the
 * store's target and folder before it opens the lock file, then checks that file through its
 * descriptor and waits for the lock. storeStamp takes no lock and describes the file by its lstat
 * data.
 */
#include "platform/store_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/atomic_file.hpp"

namespace velmora {

std::optional<StoreLock> StoreLock::take(const std::string& path) {
    if (!storeTarget(path)) {
        return std::nullopt;
    }
    const auto slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash);
    // For "/a.json" the folder comes out empty; it stands for the root, which is neither made nor
    // checked.
    if (!folder.empty() && (!makeFolders(folder) || !isOwnFolder(folder))) {
        return std::nullopt;
    }
    const std::string name = path + ".lock";
    FileDescriptor fd(
        ::open(name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600));
    struct stat info {};
    if (!fd || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode) ||
        info.st_uid != ::geteuid()) {
        return std::nullopt;
    }
    while (::flock(fd.get(), LOCK_EX) != 0) {
        // A signal can interrupt the wait, which then starts again; other errors give up.
        if (errno != EINTR) {
            return std::nullopt;
        }
    }
    return StoreLock(std::move(fd));
}

std::optional<StoreStamp> storeStamp(const std::string& path) {
    const std::optional<std::string> target = storeTarget(path);
    if (!target) {
        return std::nullopt;
    }
    struct stat info {};
    if (::lstat(target->c_str(), &info) != 0) {
        return errno == ENOENT ? std::optional(StoreStamp{}) : std::nullopt;
    }
    return StoreStamp{
        static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino),
        static_cast<std::int64_t>(info.st_size), static_cast<std::int64_t>(info.st_ctim.tv_sec),
        static_cast<std::int64_t>(info.st_ctim.tv_nsec)};
}

}  // namespace velmora
