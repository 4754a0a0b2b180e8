/*
 * Builds the list of disks a person can pick from the mount table, each mount's space figures, the
 * labels and the block devices. The list is made by first finding the startup disk's own
 * partitions through VolumeUsage, then skipping those and the unusable mounts and naming the rest.
 * The startup volume is looked up in that same finished list, so a filter that drops "/" also
 * leaves it without a result.
 */
#include "engine/system/volume_info.hpp"

#include <algorithm>
#include <string_view>

#include "engine/system/volume_usage.hpp"
#include "platform/atomic_file.hpp"
#include "platform/block_device.hpp"
#include "platform/file_path.hpp"
#include "platform/hash_combine.hpp"
#include "platform/localized.hpp"
#include "platform/user_account.hpp"

namespace velmora {
namespace {

std::string lastComponent(const std::string& path) {
    const auto slash = path.rfind('/');
    // "/media/disk" gives "disk"; a lone "/" comes back whole, since cutting after its slash would
    // leave an empty name.
    if (slash == std::string::npos || path.size() == 1) {
        return path;
    }
    return path.substr(slash + 1);
}

// A shell-style value as os-release writes it: double or single quotes, backslash escapes
// inside double quotes.
std::string unquoted(std::string_view value) {
    if (value.size() >= 2 && value.front() == '\'' && value.back() == '\'') {
        return std::string(value.substr(1, value.size() - 2));
    }
    if (value.size() < 2 || value.front() != '"' || value.back() != '"') {
        return std::string(value);
    }
    value = value.substr(1, value.size() - 2);
    std::string text;
    for (std::size_t i = 0; i < value.size(); ++i) {
        // The backslash is dropped and the character after it kept as it is, so an escaped quote
        // becomes a plain one. A backslash at the very end has nothing to escape and stays.
        if (value[i] == '\\' && i + 1 < value.size()) {
            ++i;
        }
        text += value[i];
    }
    return text;
}

// The startup disk's own partitions (/boot, the EFI partition) are the system's, not disks a
// person picks.
std::vector<std::string> systemVolumePaths(const std::vector<MountEntry>& mounts,
                                           const MountSystem& system) {
    std::vector<VolumeUsage::Mounted> disks;
    disks.reserve(mounts.size());
    for (const MountEntry& mount : mounts) {
        // The used bytes are given as 0 because the choice of system mounts looks only at paths,
        // disks and the swap flag.
        disks.push_back({mount.mountPoint, mount.source, 0,
                         wholeDisks(blockDeviceName(mount.source), system.blockClassFolder)});
    }
    const std::string home = system.home.empty() ? UserAccount::current().home : system.home;
    std::vector<std::string> paths;
    // The pointers lead into the local list of disks, so the paths are copied out before it goes.
    for (const VolumeUsage::Mounted* mount : VolumeUsage::systemVolumeMounts(disks, home)) {
        paths.push_back(mount->path);
    }
    return paths;
}

}  // namespace

std::string operatingSystemName(const std::string& osReleasePath) {
    constexpr std::size_t largestOsReleaseBytes = std::size_t{64} * 1024;
    // Distributions ship /etc/os-release as a link to /usr/lib/os-release.
    const auto resolved = resolvedPath(osReleasePath);
    const auto text = resolved ? readSmallFile(*resolved, largestOsReleaseBytes) : std::nullopt;
    if (!text) {
        return {};
    }
    std::string_view rest = *text;
    while (!rest.empty()) {
        const std::size_t end = std::min(rest.find('\n'), rest.size());
        const std::string_view line = rest.substr(0, end);
        // A last line without a newline has its end at the end of the text; the limit keeps the
        // removal from running one past it.
        rest.remove_prefix(std::min(end + 1, rest.size()));
        // Matched at the start of the line, so "PRETTY_NAME=" does not count. The first match
        // wins.
        if (line.starts_with("NAME=")) {
            return unquoted(line.substr(5));
        }
    }
    return {};
}

std::string volumeName(const std::string& mountPoint, const std::string& label,
                       const MountSystem& system) {
    if (!label.empty()) {
        return label;
    }
    if (mountPoint != "/") {
        return lastComponent(mountPoint);
    }
    std::string name = operatingSystemName(system.osReleasePath);
    return name.empty() ? std::string(localized("Computer")) : name;
}

std::vector<VolumeInfo> VolumeInfo::mountedVolumes(const MountSystem& system) {
    std::vector<VolumeInfo> volumes;
    const auto mounts = readLocalDiskMounts(system);
    if (mounts.empty()) {
        return volumes;
    }
    // Needs the whole table at once, since a mount belongs to the system only in relation to the
    // one at "/".
    const auto systemPaths = systemVolumePaths(mounts, system);
    const auto labels = labelsByDevice(system.labelFolder);
    for (const MountEntry& mount : mounts) {
        if (std::find(systemPaths.begin(), systemPaths.end(), mount.mountPoint) !=
            systemPaths.end()) {
            continue;
        }
        const auto space = system.space(mount);
        if (!space || space->totalBytes < 1) {
            continue;
        }
        // A negative count becomes 0 before the read-only test, so such a volume is treated as
        // full there too.
        const std::int64_t available = space->availableBytes > 0 ? space->availableBytes : 0;
        if (space->isReadOnly && available == 0) {
            continue;
        }
        const std::string device = blockDeviceName(mount.source);
        // A source without a block device name skips the lookup and is named as a volume without a
        // label.
        const auto label = device.empty() ? labels.end() : labels.find(device);
        VolumeInfo volume;
        volume.url = mount.mountPoint;
        volume.name =
            volumeName(mount.mountPoint, label != labels.end() ? label->second : "", system);
        volume.total = space->totalBytes;
        volume.available = available;
        const auto removable = isRemovableDevice(device, system.blockClassFolder);
        // Internal only when the device is known and reported as not removable; no answer counts
        // as not internal.
        volume.isInternal = removable.has_value() && !*removable;
        volumes.push_back(std::move(volume));
    }
    return volumes;
}

std::optional<VolumeInfo> VolumeInfo::startupVolume(const MountSystem& system) {
    for (VolumeInfo& volume : mountedVolumes(system)) {
        if (volume.url == "/") {
            // The list is a temporary of this call, so its entry can be moved out instead of
            // copied.
            return std::move(volume);
        }
    }
    return std::nullopt;
}

}  // namespace velmora

std::size_t std::hash<velmora::VolumeInfo>::operator()(
    const velmora::VolumeInfo& volume) const noexcept {
    // Mixes in the same fields that equality compares, so equal volumes hash alike. Free space is
    // among them, so a later reading of the same disk usually hashes differently.
    std::size_t seed = 0;
    velmora::hashCombine(seed, volume.url);
    velmora::hashCombine(seed, volume.name);
    velmora::hashCombine(seed, volume.total);
    velmora::hashCombine(seed, volume.available);
    velmora::hashCombine(seed, volume.isInternal);
    return seed;
}
