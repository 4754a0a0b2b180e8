#pragma once

#include <cstdint>

#include "engine/system/volume_info.hpp"

namespace velmora {

// The share of a volume in use, (total − available) ÷ total kept within 0...1: 0 for a volume
// without capacity (a total below 1) and when it reports more available than its total, 1 when
// it reports less than nothing available. Worked out in doubles, since the difference of two
// 64-bit counts may not fit. The sidebar, the tray, the welcome screen and the desktop widget all
// show this one value.
double usedShare(std::int64_t total, std::int64_t available);
double usedShare(const VolumeInfo& volume);

}  // namespace velmora
