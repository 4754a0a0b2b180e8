#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// One line of /proc/self/mountinfo, with its octal escapes (\040 for a space) decoded.
struct MountEntry {
    std::uint32_t deviceMajor = 0;
    std::uint32_t deviceMinor = 0;
    std::string root;           // the folder of the file system seen here; "/" for all of it
    std::string mountPoint;     // where it is mounted
    std::string type;           // file-system type, "ext4", "nfs4", "fuse.sshfs"
    std::string source;         // what is mounted: "/dev/sda1", "server:/export", "tmpfs"
    std::uint64_t mountId = 0;  // the table's first field; names this one mount while it lasts

    friend bool operator==(const MountEntry&, const MountEntry&) = default;
};

// Every well-formed line, in order; malformed lines are skipped.
std::vector<MountEntry> parseMountInfo(std::string_view text);

// Whether a mount is a local disk that may be asked for its space without risk: backed by a
// device node and neither a network nor a FUSE file system (a hung server or daemon would block
// the caller). Pseudo file systems (proc, tmpfs, overlay, autofs) have no device node. "/" is
// always a local disk, whatever its type.
bool isLocalDiskMount(const MountEntry& entry);

// The local disk mounts, each file system once, in the table's order. A later mount on the
// same mount point hides the earlier one and takes its place; a further mount of a file system
// already listed (a bind mount, another subvolume) is left out, unless it is "/".
std::vector<MountEntry> localDiskMounts(std::span<const MountEntry> entries);

// Sizes of a mounted file system from `statvfs`, in bytes, saturated at the 64-bit maximum.
struct FileSystemSpace {
    std::int64_t totalBytes = 0;
    std::int64_t availableBytes = 0;  // what an unprivileged user may still write
    std::int64_t usedBytes = 0;       // total less free
    bool isReadOnly = false;
};

std::optional<FileSystemSpace> fileSystemSpace(const std::string& mountPoint);

// `fileSystemSpace` of the mount, only while its mount point still holds the file system the
// table listed there (its device numbers). A disk unmounted after the table was read leaves its
// mount point as a plain folder of the disk above, whose sizes must not pass for the gone one's.
std::optional<FileSystemSpace> mountedSpace(const MountEntry& mount);

// Where the facts about mounted volumes come from; tests point these at fixtures.
struct MountSystem {
    std::string mountInfoPath = "/proc/self/mountinfo";
    std::string blockClassFolder = "/sys/class/block";
    std::string labelFolder = "/dev/disk/by-label";
    std::string osReleasePath = "/etc/os-release";
    std::string swapsPath = "/proc/swaps";
    std::string home;  // whose volume is never a system volume; empty: the account's own
    std::function<std::optional<FileSystemSpace>(const MountEntry& mount)> space = mountedSpace;
};

// `localDiskMounts` of the system's mount table; empty when it cannot be read.
std::vector<MountEntry> readLocalDiskMounts(const MountSystem& system);

}  // namespace velmora
