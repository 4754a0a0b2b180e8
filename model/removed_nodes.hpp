#pragma once

#include <span>
#include <unordered_set>
#include <vector>

#include "engine/analyses/duplicate_group.hpp"
#include "engine/tree/file_node.hpp"

namespace velmora {

// The nodes just taken out of the tree, asked "is this node one of them or inside one?". A
// detached node keeps its subtree, so a descendant still reaches it through its parent links:
// the answer walks the node's own chain (depth steps), whatever the number of removed nodes.
class RemovedNodes {
  public:
    explicit RemovedNodes(std::span<FileNode* const> nodes) : nodes_(nodes.begin(), nodes.end()) {}

    bool isEmpty() const { return nodes_.empty(); }

    // The node is a removed node or lies inside one.
    bool covers(const FileNode& node) const {
        for (const FileNode* current = &node; current != nullptr; current = current->parent()) {
            if (nodes_.contains(current)) {
                return true;
            }
        }
        return false;
    }

  private:
    std::unordered_set<const FileNode*> nodes_;
};

// Drops the nodes that `removed` covers, keeping the order of the others.
void pruneRemoved(std::vector<FileNode*>& nodes, const RemovedNodes& removed);

// Every group without the files that `removed` covers; a group keeps its identifier and its
// remaining files in order, and is dropped once fewer than two files remain.
std::vector<DuplicateGroup> prunedGroups(const std::vector<DuplicateGroup>& groups,
                                         const RemovedNodes& removed);

}  // namespace velmora
