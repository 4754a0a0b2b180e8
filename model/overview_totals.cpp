/*
 * Picks the category rows worth showing and adds up the bytes that are accounted for, keeping no
 * state between calls.
 */
#include "model/overview_totals.hpp"

#include "platform/saturating_math.hpp"

namespace velmora {

std::vector<const CategoryUsage*> visibleCategories(std::span<const CategoryUsage> overview) {
    std::vector<const CategoryUsage*> visible;
    for (const CategoryUsage& usage : overview) {
        if (usage.bytes >= smallestVisibleCategoryBytes) {
            // Points into the caller's span, so the result is valid only while those rows stay in
            // place.
            visible.push_back(&usage);
        }
    }
    return visible;
}

std::int64_t systemVolumesBytes(std::span<const VolumeUsage::Mounted> volumes) {
    std::int64_t sum = 0;
    for (const VolumeUsage::Mounted& volume : volumes) {
        sum = saturatingAdd(sum, volume.used);
    }
    return sum;
}

std::int64_t accountedBytes(std::int64_t rootBytes, std::int64_t hiddenBytes,
                            std::span<const VolumeUsage::Mounted> systemVolumes) {
    // Each step saturates, since overflow in a plain signed sum would be undefined behaviour; no
    // volumes add 0.
    return saturatingAdd(saturatingAdd(rootBytes, hiddenBytes), systemVolumesBytes(systemVolumes));
}

}  // namespace velmora
