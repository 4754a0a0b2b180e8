#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "engine/system/volume_info.hpp"

namespace velmora {

// The places offered for scanning: the volumes in their order, with the account's home folder
// right after the startup disk (the volume at "/", else the first). The home is what an account
// can read in full, so it is the first thing to scan. It takes its volume's figures (the volume
// at or above it with the longest mount path) and is called "Home". Left out when the home is
// "/" or itself a volume, is not absolute, or lies on no listed volume.
std::vector<VolumeInfo> offeredLocations(std::span<const VolumeInfo> volumes,
                                         std::string_view home);

}  // namespace velmora
