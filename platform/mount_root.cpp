/*
 * Finds where mounts begin by asking the kernel about one folder and, for the enclosing mount,
 * climbing parent by parent until a folder qualifies.
 */
#include "platform/mount_root.hpp"

#include <fcntl.h>
#include <sys/stat.h>

#include "platform/file_path.hpp"

namespace velmora {

bool isMountRoot(const std::string& path) {
    if (path == "/") {
        return true;
    }
    struct statx info {};
    constexpr int flags = AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT;
    if (::statx(AT_FDCWD, path.c_str(), flags, STATX_BASIC_STATS, &info) != 0) {
        return false;
    }
    // The mask says whether the flag is reported at all; without it, a clear bit proves nothing.
    if ((info.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) != 0) {
        return (info.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0;
    }
    struct statx parent {};
    if (::statx(AT_FDCWD, parentPath(path).c_str(), flags, STATX_BASIC_STATS, &parent) != 0) {
        return false;
    }
    return info.stx_dev_major != parent.stx_dev_major || info.stx_dev_minor != parent.stx_dev_minor;
}

std::string mountRootOf(const std::string& resolvedFolder) {
    std::string folder = resolvedFolder;
    // An unreadable folder counts as no root, so the climb continues; "/" ends it without a kernel
    // call.
    while (!isMountRoot(folder)) {
        folder = parentPath(folder);
    }
    return folder;
}

}  // namespace velmora
