#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace velmora {

// Facts about the block devices behind mounted volumes, from sysfs and udev's links.

// The kernel's name of the device a mount source names, links resolved: "/dev/sda1" is "sda1",
// "/dev/mapper/home" is "dm-0". When the source cannot be resolved, its last component; empty
// for a source that is not under /dev.
std::string blockDeviceName(std::string_view source);

// Whether the device can be detached: always for a disk attached through USB (whose "removable"
// flag describes only its media, 0 for a USB hard disk), otherwise from
// "<blockClassFolder>/<name>/removable", asking the whole disk when `name` is a partition.
// Nothing when the system does not say.
std::optional<bool> isRemovableDevice(std::string_view name, const std::string& blockClassFolder);

// Whether the block device numbered `device` (an `st_dev`) spins, from
// "<numberFolder>/<major>:<minor>/queue/rotational", asking the whole disk when the device is a
// partition. Nothing for a device sysfs does not describe (tmpfs, overlay, network volumes).
std::optional<bool> isRotationalDevice(std::uint64_t device,
                                       const std::string& numberFolder = "/sys/dev/block");

// The whole disks that hold the device `name`, sorted, each once: a partition's disk is its
// folder's parent in sysfs ("sda2" gives "sda"); a device-mapper device (LVM, encryption) lies
// on the disks of its "slaves"; any other device is a disk of its own. Empty for a name that is
// not a plain device name.
std::vector<std::string> wholeDisks(std::string_view name, const std::string& blockClassFolder);

// File-system labels by device name, read from the links in `labelFolder` (udev's
// /dev/disk/by-label, where each link is named after a label and points at the device), with
// udev's \xNN escapes decoded. Empty when the folder cannot be read.
std::unordered_map<std::string, std::string> labelsByDevice(const std::string& labelFolder);

}  // namespace velmora
