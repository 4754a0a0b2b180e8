/*
 * Filters file lists and duplicate groups through `RemovedNodes::covers`, which climbs parent
 * links, so the nodes must still be alive.
 */
#include "model/removed_nodes.hpp"

#include <algorithm>

namespace velmora {

void pruneRemoved(std::vector<FileNode*>& nodes, const RemovedNodes& removed) {
    if (removed.isEmpty()) {
        return;
    }
    std::erase_if(nodes, [&](const FileNode* node) { return removed.covers(*node); });
}

std::vector<DuplicateGroup> prunedGroups(const std::vector<DuplicateGroup>& groups,
                                         const RemovedNodes& removed) {
    std::vector<DuplicateGroup> kept;
    kept.reserve(groups.size());
    for (const DuplicateGroup& group : groups) {
        // Pruning a copy leaves the caller's group whole; three files less two leaves one, and the
        // group is dropped.
        DuplicateGroup pruned{group.id, group.files};
        pruneRemoved(pruned.files, removed);
        if (pruned.files.size() >= 2) {
            kept.push_back(std::move(pruned));
        }
    }
    return kept;
}

}  // namespace velmora
