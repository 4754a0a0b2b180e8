#pragma once

#include <cstdint>
#include <limits>

namespace velmora {

// Byte counts add up without overflow: a result beyond 64 bits sticks at the limit it passed.
inline std::int64_t saturatingAdd(std::int64_t a, std::int64_t b) {
    std::int64_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum)) {
        return b > 0 ? std::numeric_limits<std::int64_t>::max()
                     : std::numeric_limits<std::int64_t>::min();
    }
    return sum;
}

inline std::int64_t saturatingSubtract(std::int64_t a, std::int64_t b) {
    std::int64_t difference = 0;
    if (__builtin_sub_overflow(a, b, &difference)) {
        return b < 0 ? std::numeric_limits<std::int64_t>::max()
                     : std::numeric_limits<std::int64_t>::min();
    }
    return difference;
}

// count × unit for unsigned counts (block counts times block size), at most the int64 maximum.
inline std::int64_t saturatingProduct(std::uint64_t count, std::uint64_t unit) {
    constexpr auto largest = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    if (unit != 0 && count > largest / unit) {
        return std::numeric_limits<std::int64_t>::max();
    }
    return static_cast<std::int64_t>(count * unit);
}

// |value| as unsigned, exact for every value (the most negative one has no signed twin).
inline std::uint64_t unsignedMagnitude(std::int64_t value) {
    return value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
}

// |value|, the most negative value giving the int64 maximum.
inline std::int64_t saturatingMagnitude(std::int64_t value) {
    if (value == std::numeric_limits<std::int64_t>::min()) {
        return std::numeric_limits<std::int64_t>::max();
    }
    return value < 0 ? -value : value;
}

}  // namespace velmora
