#pragma once

#include <cstddef>
#include <mutex>
#include <vector>

namespace velmora {

// The memory of one tree's arenas: large regions of address space, handed out front to back in
// spans that each arena then fills alone. All but the first 2 MiB ask the system for huge pages,
// so a tree of a million nodes takes some five hundred page faults instead of twenty thousand
// while it is built (each one dear on a virtual machine), and goes back to the system in a few
// calls when it is dropped.
// Nothing is freed on its own; every region goes with the space. `take` may be called from any
// thread.
class ArenaSpace {
  public:
    // Spans start on this boundary, so two arenas never write to one cache line.
    static constexpr std::size_t spanAlignment = 64;

    ArenaSpace() = default;
    ~ArenaSpace();
    ArenaSpace(const ArenaSpace&) = delete;
    ArenaSpace& operator=(const ArenaSpace&) = delete;

    // `bytes` of zeroed, writable memory that stays valid as long as the space, aligned to
    // `spanAlignment`. Throws std::bad_alloc when the system has no address space left, as `new`
    // would.
    std::byte* take(std::size_t bytes);

    // The memory the spans handed out may hold: in each region, everything up to the end of the
    // last span, rounded up to a whole huge page, since the system backs a touched huge page
    // whole. For the memory figures of the benchmarks.
    std::size_t residentBytes() const;

  private:
    struct Region {
        std::byte* start;
        std::size_t capacity;
        std::size_t used;
    };

    mutable std::mutex mutex_;
    std::vector<Region> regions_;
};

}  // namespace velmora
