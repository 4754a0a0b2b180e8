/*
 * Turns a scanned folder tree into a flat map from relative path to size, and fills the gaps of a
 * newer map so that two records can be compared folder by folder.
 */
#include "engine/history/scan_record.hpp"

#include <string>
#include <utility>

#include "engine/tree/tree_walk.hpp"

namespace velmora {

void collectFolderSizes(const FileNode& node, std::string_view prefix, int depth,
                        std::map<std::string, std::int64_t>& sizes) {
    // Each folder entered carries its key, which its children's keys extend. The writes happen in
    // the walk's order, which decides which of two equal keys wins.
    TreeWalk<std::string> walk(node, {}, std::string(prefix));
    while (FileNode* folder = walk.next()) {
        if (!folder->isDirectory() || folder->size() < recordedFolderMinimumBytes) {
            walk.skipChildren();
            continue;
        }
        const std::string& parentKey = walk.above();
        std::string key = parentKey.empty() ? std::string(folder->name())
                                            : parentKey + "/" + std::string(folder->name());
        sizes[key] = folder->size();
        // Called with depth 1, a folder directly below `node` is at level 1. A folder at level 3
        // is still entered, so its children at level 4 are recorded but not entered themselves.
        const int level = depth + static_cast<int>(walk.depth()) - 1;
        if (level <= 3 && !folder->isPackage()) {
            walk.enterWith(std::move(key));
        } else {
            walk.skipChildren();
        }
    }
}

ScanRecord withSizesFromTree(const ScanRecord& older, ScanRecord newer, const FileNode& root) {
    for (const auto& [path, bytes] : older.sizes) {
        if (newer.sizes.contains(path)) {
            continue;
        }
        const FileNode* folder = root.descendant(path);
        // A path that now leads to a file, to nothing or to the root itself counts 0.
        newer.sizes[path] =
            folder != nullptr && folder != &root && folder->isDirectory() ? folder->size() : 0;
    }
    return newer;
}

}  // namespace velmora
