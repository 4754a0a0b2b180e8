#pragma once

#include <cstdint>

namespace velmora {

// How much the calling thread has read from block devices since it started, in the system's
// 512-byte units: what it had to wait on the disk for, not what the page cache answered. Zero
// when the system keeps no such count (it then never changes).
std::uint64_t threadDiskReads();

}  // namespace velmora
