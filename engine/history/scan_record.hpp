#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "engine/tree/file_node.hpp"
#include "platform/clock.hpp"

namespace velmora {

// The summary of one finished scan of one location, as the history keeps it.
struct ScanRecord {
    Date date;               // when the scan's analysis began
    std::int64_t total = 0;  // bytes of the scanned root
    // Bytes of every folder of at least 20 MiB at depths 1 to 4 below the root, keyed by its
    // path relative to the root ("Developer/Xcode"). Keys are raw name bytes joined by "/".
    std::map<std::string, std::int64_t> sizes;

    friend bool operator==(const ScanRecord&, const ScanRecord&) = default;
};

// Folders (packages included) smaller than this are not recorded, nor anything below them.
inline constexpr std::int64_t recordedFolderMinimumBytes = std::int64_t{20} * 1024 * 1024;

// The folders a stored record keeps: its largest ones, ties by path. A folder kept always has its
// parent kept too (a parent is at least as large and sorts first).
inline constexpr std::size_t recordedFoldersMaximum = 1000;

// Records into `sizes` every folder below `node` of at least 20 MiB, keyed by `prefix` + "/" +
// its name (its name alone when `prefix` is empty), and goes on into plain folders while their
// depth is 3 or less; packages are recorded but never entered. Called with the root, an empty
// prefix and depth 1 it covers levels 1 to 4. A later equal key overwrites an earlier one.
// Reads the tree only, without recursion.
void collectFolderSizes(const FileNode& node, std::string_view prefix, int depth,
                        std::map<std::string, std::int64_t>& sizes);

// `newer`, taken from the tree `root`, with every folder `older` recorded and `newer` did not
// given the size it has in `root`: a folder that fell under the recording minimum is still there
// with what it holds now, and only a folder that is gone counts 0. What the changes compare, so a
// folder that shrank below the minimum is not shown as emptied. Reads the tree only.
ScanRecord withSizesFromTree(const ScanRecord& older, ScanRecord newer, const FileNode& root);

}  // namespace velmora
