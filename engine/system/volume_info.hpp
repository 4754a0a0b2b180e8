#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/mount_table.hpp"

namespace velmora {

// One mounted volume offered for scanning. Equality and hashing cover all five fields; identity
// is `url`.
struct VolumeInfo {
    std::string url;             // the mount point
    std::string name;            // see `volumeName`
    std::int64_t total = 1;      // capacity in bytes, at least 1
    std::int64_t available = 0;  // bytes an ordinary user may still write
    bool isInternal = false;     // the disk is not removable; false when the system does not say

    const std::string& id() const { return url; }
    friend bool operator==(const VolumeInfo&, const VolumeInfo&) = default;

    // The mounted local disks, read anew at each call, in the order of the mount table (no
    // sorting). Left out: pseudo, network and FUSE file systems ("/" is always considered), a
    // second mount of a file system already listed, a volume whose size cannot be read or is
    // 0, a read-only volume with nothing free, and the startup disk's system volumes (/boot,
    // /boot/efi: `VolumeUsage::systemVolumeMounts`). Safe on any thread.
    static std::vector<VolumeInfo> mountedVolumes(const MountSystem& system = {});

    // The first listed volume mounted at exactly "/"; nothing when none is.
    static std::optional<VolumeInfo> startupVolume(const MountSystem& system = {});
};

// What a volume is called: its file-system label; without one, the startup volume ("/") takes
// the system's name (`NAME` in os-release, "Debian GNU/Linux"), else "Computer", and any other
// volume its mount folder's name. Never "/".
std::string volumeName(const std::string& mountPoint, const std::string& label,
                       const MountSystem& system = {});

// The system's name from an os-release file's `NAME=`, its quotes and escapes removed; empty
// when the file or the line is missing.
std::string operatingSystemName(const std::string& osReleasePath);

}  // namespace velmora

template <>
struct std::hash<velmora::VolumeInfo> {
    std::size_t operator()(const velmora::VolumeInfo& volume) const noexcept;
};
