#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/mount_table.hpp"

namespace velmora::VolumeUsage {

// One mounted file system and the bytes used on it.
struct Mounted {
    std::string path;    // the mount point
    std::string device;  // what is mounted there, such as /dev/sda1
    std::int64_t used = 0;

    friend bool operator==(const Mounted&, const Mounted&) = default;
};

// The mounted local disks (the same ones `VolumeInfo::mountedVolumes` considers), in the order
// of the mount table, each with total less free bytes. A mount whose space cannot be read is
// left out. Safe on any thread.
std::vector<Mounted> mounted(const MountSystem& system = {});

// Bytes used on the file system that holds the scanned root. For "/" the sum over the mounts at
// "/" and "/System/Volumes/Data"; for any other root the mount exactly at that path. Nothing when
// no such mount is listed, so a folder that is not a mount point has no figure. The root is
// compared in its standardized form ("/media/disk/" finds "/media/disk").
std::optional<std::int64_t> usedBytes(std::string_view root, std::span<const Mounted> mounted);

// The other volumes of the startup disk's container, only when the root is "/": mounts whose
// device names the same container ("disk" and digits, as in /dev/disk3s2) as the mount at "/",
// other than "/" and "/System/Volumes/Data", with bytes used. Linux names no device this way, so
// there the list is empty.
std::vector<Mounted> systemVolumes(std::string_view root, std::span<const Mounted> mounted);

}  // namespace velmora::VolumeUsage
