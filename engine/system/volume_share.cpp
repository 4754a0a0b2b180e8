/*
 * Turns a volume's size and free bytes into its used share: 200 in total with 50 available gives
 * 150 / 200 = 0.75.
 */
#include "engine/system/volume_share.hpp"

#include <algorithm>

namespace velmora {

double usedShare(std::int64_t total, std::int64_t available) {
    if (total < 1) {
        return 0;
    }
    const double used = static_cast<double>(total) - static_cast<double>(available);
    return std::clamp(used / static_cast<double>(total), 0.0, 1.0);
}

double usedShare(const VolumeInfo& volume) {
    return usedShare(volume.total, volume.available);
}

}  // namespace velmora
