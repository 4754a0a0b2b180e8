#include "engine/system/volume_info.hpp"

#include "platform/block_device.hpp"
#include "platform/hash_combine.hpp"

namespace velmora {
namespace {

std::string lastComponent(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos || path.size() == 1) {
        return path;
    }
    return path.substr(slash + 1);
}

}  // namespace

std::vector<VolumeInfo> VolumeInfo::mountedVolumes(const MountSystem& system) {
    std::vector<VolumeInfo> volumes;
    const auto mounts = readLocalDiskMounts(system);
    if (mounts.empty()) {
        return volumes;
    }
    const auto labels = labelsByDevice(system.labelFolder);
    for (const MountEntry& mount : mounts) {
        const auto space = system.space(mount.mountPoint);
        if (!space || space->totalBytes < 1) {
            continue;
        }
        const std::int64_t available = space->availableBytes > 0 ? space->availableBytes : 0;
        if (space->isReadOnly && available == 0) {
            continue;
        }
        const std::string device = blockDeviceName(mount.source);
        const auto label = device.empty() ? labels.end() : labels.find(device);
        VolumeInfo volume;
        volume.url = mount.mountPoint;
        volume.name = label != labels.end() && !label->second.empty()
                          ? label->second
                          : lastComponent(mount.mountPoint);
        volume.total = space->totalBytes;
        volume.available = available;
        const auto removable = isRemovableDevice(device, system.blockClassFolder);
        volume.isInternal = removable.has_value() && !*removable;
        volumes.push_back(std::move(volume));
    }
    return volumes;
}

std::optional<VolumeInfo> VolumeInfo::startupVolume(const MountSystem& system) {
    for (VolumeInfo& volume : mountedVolumes(system)) {
        if (volume.url == "/") {
            return std::move(volume);
        }
    }
    return std::nullopt;
}

}  // namespace velmora

std::size_t std::hash<velmora::VolumeInfo>::operator()(
    const velmora::VolumeInfo& volume) const noexcept {
    std::size_t seed = 0;
    velmora::hashCombine(seed, volume.url);
    velmora::hashCombine(seed, volume.name);
    velmora::hashCombine(seed, volume.total);
    velmora::hashCombine(seed, volume.available);
    velmora::hashCombine(seed, volume.isInternal);
    return seed;
}
