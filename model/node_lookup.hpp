#pragma once

#include <string_view>

#include "engine/tree/file_node.hpp"

namespace velmora {

// The node of the tree under `root` at an absolute path: both paths are standardized as text
// (no link followed), the root's components must begin the path's, and each further component
// is followed to the first child with exactly that name (bytes, case-sensitive); packages are
// entered like folders. The root itself for the root's own path (a trailing slash alike). Null
// without a root, for a relative path, outside the root, or when a component names no child.
// Walks one level per component, without recursion.
FileNode* nodeAtPath(FileNode* root, std::string_view path);

}  // namespace velmora
