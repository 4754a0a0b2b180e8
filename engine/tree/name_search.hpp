#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "engine/tree/file_node.hpp"

namespace velmora {

// The nodes below `root` whose names contain `query`, ignoring case (full Unicode case folding,
// canonically equivalent spellings alike), largest first, at most `limit` of them. Among equal
// sizes the order is the order found (`SiblingsFirstWalk`): all of a folder's children in order,
// then the contents of its smallest subfolder. The root itself is never a result, and an empty
// query finds nothing.
//
// Reads a finished tree without locks: the tree must not change while it runs.
std::vector<FileNode*> searchTree(std::string_view query, const FileNode* root, std::size_t limit);

}  // namespace velmora
