#include "engine/tree/arena_space.hpp"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <new>

namespace velmora {
namespace {

constexpr std::size_t hugePageBytes = std::size_t{2} << 20;
// Address space only: the system backs a page when it is first written.
constexpr std::size_t regionBytes = std::size_t{64} << 20;
// The start of the first region stays in ordinary pages, so a small tree (a folder of a few
// files, a test's tree) keeps only the pages it writes rather than a whole huge page.
constexpr std::size_t ordinaryPagesBytes = hugePageBytes;

std::size_t roundedUp(std::size_t bytes, std::size_t unit) {
    return (bytes + unit - 1) / unit * unit;
}

}  // namespace

ArenaSpace::~ArenaSpace() {
    for (const Region& region : regions_) {
        ::munmap(region.start, region.capacity);
    }
}

std::byte* ArenaSpace::take(std::size_t bytes) {
    bytes = roundedUp(std::max<std::size_t>(bytes, 1), spanAlignment);
    const std::scoped_lock lock(mutex_);
    if (regions_.empty() || regions_.back().capacity - regions_.back().used < bytes) {
        regions_.reserve(regions_.size() + 1);  // nothing can throw once the region is mapped
        const std::size_t capacity = roundedUp(std::max(regionBytes, bytes), hugePageBytes);
        // Mapped a huge page larger, then trimmed to start on a huge page's boundary: the system
        // backs only whole, aligned huge pages with one.
        void* mapped = ::mmap(nullptr, capacity + hugePageBytes, PROT_READ | PROT_WRITE,
                              MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (mapped == MAP_FAILED) {
            throw std::bad_alloc();
        }
        auto* const raw = static_cast<std::byte*>(mapped);
        const std::size_t before = roundedUp(reinterpret_cast<std::uintptr_t>(raw), hugePageBytes) -
                                   reinterpret_cast<std::uintptr_t>(raw);
        std::byte* const start = raw + before;
        if (before > 0) {
            ::munmap(raw, before);
        }
        if (before < hugePageBytes) {
            ::munmap(start + capacity, hugePageBytes - before);
        }
        // Advice only: where huge pages are turned off or none is free, ordinary pages back the
        // region as they would any memory.
        const std::size_t ordinary = regions_.empty() ? ordinaryPagesBytes : 0;
        ::madvise(start + ordinary, capacity - ordinary, MADV_HUGEPAGE);
        regions_.push_back({start, capacity, 0});
    }
    Region& region = regions_.back();
    std::byte* const span = region.start + region.used;
    region.used += bytes;
    return span;
}

std::size_t ArenaSpace::residentBytes() const {
    const std::scoped_lock lock(mutex_);
    std::size_t total = 0;
    for (const Region& region : regions_) {
        total += roundedUp(region.used, hugePageBytes);
    }
    return total;
}

}  // namespace velmora
