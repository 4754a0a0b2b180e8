#pragma once

#include <cstddef>
#include <string_view>

namespace velmora::detail {

// The parser behind `PropertyList` recurses once per level of nesting and copies a binary
// list's shared objects at every reference, so a small crafted file could exhaust a worker
// thread's stack or memory. These checks look at the shape alone, without recursion, before the
// parser sees the bytes.

inline constexpr std::size_t maxPropertyListDepth = 128;
inline constexpr std::size_t maxPropertyListNodes = std::size_t{1} << 18;

// A binary list ("bplist00") whose object table is well formed, free of cycles, at most
// `maxPropertyListDepth` deep and at most `maxPropertyListNodes` objects once references are
// expanded.
bool binaryPropertyListWithinLimits(std::string_view bytes);

// An XML list whose containers nest at most `maxPropertyListDepth` deep (comments, CDATA,
// declarations and processing instructions skipped as the parser skips them).
bool xmlPropertyListWithinLimits(std::string_view bytes);

}  // namespace velmora::detail
