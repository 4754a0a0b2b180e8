#pragma once

#include <cstdint>

namespace velmora {

// How many times the calling thread has given up the processor to wait (for the disk, a lock or
// anything else it blocked on) since it started; being preempted does not count. Zero when the
// system does not say.
std::uint64_t threadWaits();

}  // namespace velmora
