#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/mount_table.hpp"

namespace velmora::VolumeUsage {

// One mounted file system and the bytes used on it, or an active swap partition and its size.
struct Mounted {
    std::string path;    // the mount point; a swap partition's device
    std::string device;  // what is mounted there, such as /dev/sda1
    std::int64_t used = 0;
    std::vector<std::string> disks = {};  // the whole disks it lies on (`wholeDisks`)
    bool isSwap = false;

    friend bool operator==(const Mounted&, const Mounted&) = default;
};

// The mounted local disks (the same ones `VolumeInfo::mountedVolumes` considers), in the order
// of the mount table, each with total less free bytes, then the active swap partitions (swap
// files are left out: they are files of a mounted disk). A mount whose space cannot be read is
// left out. Safe on any thread.
std::vector<Mounted> mounted(const MountSystem& system = {});

// The swap partitions in a /proc/swaps text, with their sizes in bytes.
std::vector<Mounted> parseSwaps(std::string_view text);

// Bytes used on the file system that holds the scanned root. For "/" the sum over the mounts at
// "/" and "/System/Volumes/Data"; for any other root the mount exactly at that path. Nothing when
// no such mount is listed, so a folder that is not a mount point has no figure. The root is
// compared in its standardized form ("/media/disk/" finds "/media/disk").
std::optional<std::int64_t> usedBytes(std::string_view root, std::span<const Mounted> mounted);

// The startup disk's other volumes, only when the root is "/": the mounts and swap partitions on
// a whole disk of the mount at "/" (/boot, /boot/efi, swap), with bytes used. Left out: "/"
// itself and whatever holds people's files: the volume holding `home` and anything mounted
// under /home, /media, /run/media, /mnt or /srv.
std::vector<Mounted> systemVolumes(std::string_view root, std::span<const Mounted> mounted,
                                   std::string_view home);

// The mounts `systemVolumes` considers, empty ones included, whatever is scanned: the volumes
// a person never picks as a disk of their own. Pointers into `mounted`.
std::vector<const Mounted*> systemVolumeMounts(std::span<const Mounted> mounted,
                                               std::string_view home);

}  // namespace velmora::VolumeUsage
