/*
 * Checks the memory that ArenaSpace hands out: spans must be aligned, separate and writable, and
 * the reported memory must grow in whole huge pages.
 */
#include "engine/tree/arena_space.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace velmora {
namespace {

TEST(ArenaSpace, SpansAreAlignedApartAndWritable) {
    ArenaSpace space;
    struct Span {
        std::byte* start;
        std::size_t bytes;
    };
    // Odd sizes, one larger than a region: each span starts on the boundary, none overlaps
    // another, and every byte of each can be written.
    const std::vector<std::size_t> sizes = {1, 63, 64, 65, 4096, 300'000, 100u << 20, 7, 1u << 20};
    std::vector<Span> spans;
    for (const std::size_t bytes : sizes) {
        std::byte* start = space.take(bytes);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(start) % ArenaSpace::spanAlignment, 0U);
        // Writing the full span proves that its memory can really be used to the last byte,
        // including spans after the very large one.
        std::memset(start, 0xAB, bytes);
        spans.push_back({start, bytes});
    }
    // Compares each pair once. Two spans are apart when one ends at or before the start of the
    // other, so touching spans are allowed.
    for (std::size_t i = 0; i < spans.size(); ++i) {
        for (std::size_t j = i + 1; j < spans.size(); ++j) {
            const bool apart = spans[i].start + spans[i].bytes <= spans[j].start ||
                               spans[j].start + spans[j].bytes <= spans[i].start;
            EXPECT_TRUE(apart) << "spans " << i << " and " << j;
        }
    }
}

TEST(ArenaSpace, CountsWholeHugePagesOfWhatWasTaken) {
    constexpr std::size_t hugePage = std::size_t{2} << 20;
    ArenaSpace space;
    EXPECT_EQ(space.residentBytes(), 0U);
    space.take(10);
    EXPECT_EQ(space.residentBytes(), hugePage);
    // 10 bytes already count as one page of 2 MiB; a further 2 MiB no longer fits into its rest,
    // so two pages are counted.
    space.take(hugePage);
    EXPECT_EQ(space.residentBytes(), 2 * hugePage);
}

}  // namespace
}  // namespace velmora
