/*
 * Copies the volume list and, where the home folder lies on one of the volumes, inserts it as an
 * extra location with that volume's data under its own path and name; the early returns hand back
 * the plain copy.
 */
#include "model/locations.hpp"

#include <algorithm>

#include "model/scan_gate.hpp"
#include "platform/localized.hpp"
#include "platform/standardized_path.hpp"

namespace velmora {

std::vector<VolumeInfo> offeredLocations(std::span<const VolumeInfo> volumes,
                                         std::string_view home) {
    std::vector<VolumeInfo> locations(volumes.begin(), volumes.end());
    const std::string homePath = standardizedPath(home);
    if (!homePath.starts_with('/') || homePath == "/") {
        return locations;
    }
    const VolumeInfo* holder = nullptr;
    for (const VolumeInfo& volume : volumes) {
        if (volume.url == homePath) {
            return locations;
        }
        // With "/" and "/home" listed, a home of /home/ann picks "/home", 5 characters against 1.
        if (isAtOrInside(homePath, volume.url) &&
            (holder == nullptr || volume.url.size() > holder->url.size())) {
            holder = &volume;
        }
    }
    if (holder == nullptr) {
        return locations;
    }
    VolumeInfo homeLocation = *holder;
    homeLocation.url = homePath;
    homeLocation.name = std::string(localized("Home"));
    const auto startup = std::find_if(locations.begin(), locations.end(),
                                      [](const VolumeInfo& volume) { return volume.url == "/"; });
    // A holder was found, so there is at least one volume and begin() + 1 is valid. For /data, /,
    // /usb the home lands between / and /usb.
    const auto after = startup == locations.end() ? locations.begin() + 1 : startup + 1;
    locations.insert(after, std::move(homeLocation));
    return locations;
}

}  // namespace velmora
