#include "engine/system/volume_usage.hpp"

#include <algorithm>

#include "platform/saturating_math.hpp"
#include "platform/standardized_path.hpp"

namespace velmora::VolumeUsage {
namespace {

constexpr std::string_view dataVolumePath = "/System/Volumes/Data";

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The first "disk" followed by one or more digits, with all of its digits; empty when there is
// none. "/dev/disk3s1s1" gives "disk3".
std::string_view containerName(std::string_view device) {
    for (std::size_t at = device.find("disk"); at != std::string_view::npos;
         at = device.find("disk", at + 1)) {
        std::size_t end = at + 4;
        while (end < device.size() && isDigit(device[end])) {
            ++end;
        }
        if (end > at + 4) {
            return device.substr(at, end - at);
        }
    }
    return {};
}

}  // namespace

std::vector<Mounted> mounted(const MountSystem& system) {
    std::vector<Mounted> result;
    for (const MountEntry& mount : readLocalDiskMounts(system)) {
        if (const auto space = system.space(mount.mountPoint)) {
            result.push_back(Mounted{mount.mountPoint, mount.source, space->usedBytes});
        }
    }
    return result;
}

std::optional<std::int64_t> usedBytes(std::string_view root, std::span<const Mounted> mounted) {
    const std::string path = standardizedPath(root);
    if (path == "/") {
        std::optional<std::int64_t> total;
        for (const Mounted& mount : mounted) {
            if (mount.path == "/" || mount.path == dataVolumePath) {
                total = saturatingAdd(total.value_or(0), mount.used);
            }
        }
        return total;
    }
    const auto found = std::find_if(mounted.begin(), mounted.end(),
                                    [&](const Mounted& mount) { return mount.path == path; });
    if (found == mounted.end()) {
        return std::nullopt;
    }
    return found->used;
}

std::vector<Mounted> systemVolumes(std::string_view root, std::span<const Mounted> mounted) {
    std::vector<Mounted> volumes;
    if (standardizedPath(root) != "/") {
        return volumes;
    }
    const auto startup = std::find_if(mounted.begin(), mounted.end(),
                                      [](const Mounted& mount) { return mount.path == "/"; });
    if (startup == mounted.end()) {
        return volumes;
    }
    const std::string_view container = containerName(startup->device);
    if (container.empty()) {
        return volumes;
    }
    for (const Mounted& mount : mounted) {
        if (containerName(mount.device) == container && mount.path != "/" &&
            mount.path != dataVolumePath && mount.used > 0) {
            volumes.push_back(mount);
        }
    }
    return volumes;
}

}  // namespace velmora::VolumeUsage
