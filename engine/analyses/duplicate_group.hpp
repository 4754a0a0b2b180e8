#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/tree/file_node.hpp"

namespace velmora {

// Files with identical content: at least two, all of the same allocated size, newest first.
// The nodes belong to the tree that was searched and live as long as it does.
struct DuplicateGroup {
    // Unique among the groups of one search: the SHA-256 of the content as 64 lowercase
    // hexadecimal digits, a "-" and the files' allocated size in bytes. The size is part of it
    // because the same content can turn up in two size buckets (different allocations).
    std::string id;
    std::vector<FileNode*> files;

    // The space the extra copies take: the first file's size times (count - 1), saturating;
    // 0 for fewer than two files.
    std::int64_t wastedBytes() const;

    friend bool operator==(const DuplicateGroup&, const DuplicateGroup&) = default;
};

}  // namespace velmora
