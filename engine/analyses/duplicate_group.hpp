#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/tree/file_node.hpp"

namespace velmora {

// Files with identical content: at least two, all of the same content length, newest first. Their
// allocated sizes may differ (the file system can give identical files a different number of
// blocks); the bytes shown are the allocated ones. The nodes belong to the tree that was searched
// and live as long as it does.
struct DuplicateGroup {
    // Unique among the groups of one search: the SHA-256 of the content as 64 lowercase
    // hexadecimal digits, a "-" and the files' content length in bytes.
    std::string id;
    std::vector<FileNode*> files;

    // The space the extra copies take: the allocated sizes of every file but the first, added
    // without overflow; 0 for fewer than two files.
    std::int64_t wastedBytes() const;

    friend bool operator==(const DuplicateGroup&, const DuplicateGroup&) = default;
};

}  // namespace velmora
