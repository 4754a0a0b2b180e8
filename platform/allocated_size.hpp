#pragma once

#include <cstdint>
#include <string>

namespace velmora {

// Allocated bytes of the entry `name` in the folder `folderFd` (`st_blocks` * 512): a file's own;
// for a folder, the sum over every file inside that is neither a folder nor a link, each
// hard-linked file counted once and mount points (other file systems, bind mounts) left out; 0
// for a link or a missing entry. Never follows a link, never recurses; saturates instead of
// overflowing.
std::int64_t allocatedSizeAt(int folderFd, const std::string& name);

}  // namespace velmora
