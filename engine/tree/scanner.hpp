#pragma once

#include <memory>
#include <string_view>

#include "engine/tree/scan_progress.hpp"
#include "engine/tree/scan_tree.hpp"

namespace velmora {

// Measures the folder at `path` into a new, finished tree: every folder listed once, sized,
// split by kind and sorted largest first. Blocks until the scan has ended; the folders of the top
// two levels are listed by parallel tasks, everything deeper inside the task that reached it.
//
// Always returns a tree whose root is named after the folder's last path component and carries
// `path` exactly as its root path. A folder that cannot be listed (or a `path` that is not a
// folder) stays in the tree empty and counts in `progress`'s `denied`; after `progress.cancel()`
// the folders not yet listed stay empty and the caller decides whether to use the tree.
//
// Links are neither followed nor counted (only `path` itself may be one), other volumes and the
// names ".nofollow", ".resolve", ".vol" and ".file" are left out, and a file with several hard
// links counts its size once, at the first link listed. Open folders stay bounded however deep
// the tree goes.
std::shared_ptr<ScanTree> scanTree(std::string_view path, ScanProgress& progress);

// Whether the folder at `path`, or a folder above it, is a package (a folder named with a package
// extension; "/" is never asked). The path is first made absolute with "." and ".." removed.
bool isInsidePackage(std::string_view path);

}  // namespace velmora
