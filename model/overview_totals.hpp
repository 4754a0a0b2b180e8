#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/analyses/category_usage.hpp"
#include "engine/system/volume_usage.hpp"

namespace velmora {

// Categories of at least this many bytes are shown (decimal, not 50 MiB).
inline constexpr std::int64_t smallestVisibleCategoryBytes = 50'000'000;

// The overview's rows that are shown, in the overview's order.
std::vector<const CategoryUsage*> visibleCategories(std::span<const CategoryUsage> overview);

// The used bytes of the system volumes, added without overflow.
std::int64_t systemVolumesBytes(std::span<const VolumeUsage::Mounted> volumes);

// The root's size, the hidden bytes and the system volumes' used bytes, added without overflow.
std::int64_t accountedBytes(std::int64_t rootBytes, std::int64_t hiddenBytes,
                            std::span<const VolumeUsage::Mounted> systemVolumes);

}  // namespace velmora
