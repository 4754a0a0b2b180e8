/*
 * Opens folders, lists their names and examines single entries. A descriptor from `openFolder` or
 * `openSubfolder` goes to `read`, and the names it lists go to `facts` with that same descriptor.
 * `read` gathers the kernel's records in one buffer and takes views into it, so the names last
 * until the next `read`. `facts` keeps no state; the folder's device it needs can come from
 * `identityOf`.
 */
#include "platform/directory_reader.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "platform/saturating_math.hpp"

namespace velmora {
namespace {

constexpr std::size_t readChunkBytes = std::size_t{32} * 1024;

constexpr unsigned factsMask = STATX_TYPE | STATX_NLINK | STATX_INO | STATX_BLOCKS | STATX_MTIME;

bool isDotOrDotDot(const char* name) {
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// Dates beyond what 64-bit nanoseconds hold (about the years 1678 to 2262) are pinned to the
// nearest one that fits, so a file with a crafted time still has a date and no overflow.
std::int64_t nanosecondsSinceEpoch(const struct statx_timestamp& time) {
    std::int64_t nanoseconds = 0;
    if (__builtin_mul_overflow(time.tv_sec, std::int64_t{1'000'000'000}, &nanoseconds) ||
        __builtin_add_overflow(nanoseconds, std::int64_t{time.tv_nsec}, &nanoseconds)) {
        // The nanosecond part is never negative, so the sign of the seconds tells which end was
        // passed. 10,000,000,000 seconds would be 10^19 nanoseconds, above the limit of about 9.2
        // * 10^18, and gives INT64_MAX.
        return time.tv_sec < 0 ? INT64_MIN + 1 : INT64_MAX;
    }
    return nanoseconds;
}

}  // namespace

FileDescriptor openFolder(const char* path) {
    return FileDescriptor(::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

FileDescriptor openSubfolder(int parent, const char* name) {
    // O_NOFOLLOW covers the last part of a path only, so `name` has to be a plain entry name
    // without a slash.
    return FileDescriptor(::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

std::optional<FileIdentity> identityOf(int fd) {
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        return std::nullopt;
    }
    return FileIdentity{static_cast<std::uint64_t>(status.st_dev),
                        static_cast<std::uint64_t>(status.st_ino)};
}

std::optional<FileIdentity> identityAt(const std::string& path) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) {
        return std::nullopt;
    }
    return FileIdentity{static_cast<std::uint64_t>(status.st_dev),
                        static_cast<std::uint64_t>(status.st_ino)};
}

bool DirectoryReader::read(int folder) {
    names_.clear();
    std::size_t used = 0;
    while (true) {
        // Gives each call at least 32768 bytes of room. With 1000 of the first 32768 used, 31768
        // are left, so the buffer doubles to 65536.
        if (buffer_.size() - used < readChunkBytes) {
            buffer_.resize(std::max(buffer_.size() * 2, used + readChunkBytes));
        }
        const ssize_t got = ::getdents64(folder, buffer_.data() + used, buffer_.size() - used);
        if (got == 0) {
            break;
        }
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        used += static_cast<std::size_t>(got);
    }
    // Views are taken only now: the buffer may have moved while it grew.
    for (std::size_t offset = 0; offset < used;) {
        const auto* entry = reinterpret_cast<const struct dirent64*>(buffer_.data() + offset);
        // Records vary in length and may be padded, so the step is the record's own length, not
        // that of the name.
        offset += entry->d_reclen;
        if (!isDotOrDotDot(entry->d_name)) {
            names_.emplace_back(entry->d_name, std::strlen(entry->d_name));
        }
    }
    return true;
}

std::optional<EntryFacts> DirectoryReader::facts(int folder, const char* name,
                                                 std::uint64_t folderDevice) {
    // Left unset: the call fills what the mask asks for, and zeroing 256 bytes per entry shows in
    // a scan's profile.
    struct statx status;  // NOLINT(cppcoreguidelines-pro-type-member-init)
    if (::statx(folder, name, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT | AT_STATX_SYNC_AS_STAT,
                factsMask, &status) != 0 ||
        (status.stx_mask & STATX_TYPE) == 0) {
        return std::nullopt;
    }
    EntryFacts facts;
    if (S_ISDIR(status.stx_mode)) {
        facts.type = EntryFacts::Type::directory;
    } else if (S_ISLNK(status.stx_mode)) {
        facts.type = EntryFacts::Type::symbolicLink;
    }
    // `statx` gives the device in two halves; joined by `makedev` they compare equal to the
    // `st_dev` that `identityOf` stores.
    facts.identity = {
        static_cast<std::uint64_t>(makedev(status.stx_dev_major, status.stx_dev_minor)),
        status.stx_ino};
    // The attributes mask tells whether the flag is supported at all. Without it the devices are
    // compared, which does not show a bind mount from the same file system.
    if ((status.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) != 0) {
        facts.isMountRoot = (status.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0;
    } else {
        facts.isMountRoot = facts.identity.device != folderDevice;
    }
    if ((status.stx_mask & STATX_BLOCKS) != 0) {
        // `statx` counts in units of 512 bytes whatever the file system's block size: 8 blocks are
        // 4096 bytes.
        facts.allocatedBytes = saturatingProduct(status.stx_blocks, 512);
    }
    if ((status.stx_mask & STATX_NLINK) != 0) {
        facts.linkCount = status.stx_nlink;
    }
    if ((status.stx_mask & STATX_MTIME) != 0) {
        facts.modifiedNanoseconds = nanosecondsSinceEpoch(status.stx_mtime);
    }
    return facts;
}

}  // namespace velmora
