#pragma once

#include <array>
#include <cstddef>
#include <type_traits>

namespace velmora {

// Whether `all` lists every case of an enumeration once, in raw order from 0, with no case after
// the last. `isCase` is a switch over the enumeration without a default: a case added to the
// enumeration but not to that switch does not build, and one in the switch but missing from
// `all` fails this check. A table indexed by raw value that is as long as `all` then has a row
// for every case. For a `static_assert` beside the enumeration.
template <typename Enum, std::size_t count>
constexpr bool listsEveryCase(const std::array<Enum, count>& all, bool (*isCase)(Enum)) {
    for (std::size_t index = 0; index < count; ++index) {
        if (static_cast<std::size_t>(all[index]) != index) {
            return false;
        }
    }
    // A byte-sized enumeration is checked to its end; a wider one well past its last case.
    constexpr std::size_t end = sizeof(std::underlying_type_t<Enum>) == 1 ? 256 : count + 256;
    for (std::size_t raw = count; raw < end; ++raw) {
        if (isCase(static_cast<Enum>(raw))) {
            return false;
        }
    }
    return true;
}

}  // namespace velmora
