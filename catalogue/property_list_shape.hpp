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

// An XML list whose containers nest at most `maxPropertyListDepth` deep. Its markup is read as
// the parser reads it (comments, CDATA, processing instructions and the document type with its
// internal subset skipped where the parser skips them, quotes honoured where it honours them);
// an unknown element, a stray "<" in a tag, or a quoted value holding "<", ">", "[" or "]" (which
// a reader could take as the end of the markup around it) is refused.
bool xmlPropertyListWithinLimits(std::string_view bytes);

}  // namespace velmora::detail
