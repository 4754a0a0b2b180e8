#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "engine/tree/file_node.hpp"

namespace velmora {

// Visits every node below a folder once, folder by folder: all the children of a folder in their
// order (largest first once finalized), then the contents of the folder met last among those
// still waiting, so after a folder's children comes its smallest subfolder. This is the order
// the name search and the largest files break ties by, so the same tree always gives the same
// rows. The stack is explicit and holds one entry per folder still waiting.
//
// Usage: `while (FileNode* node = walk.next()) { ... }`. The tree must not change during the walk.
class SiblingsFirstWalk {
  public:
    // Walks below `root`; the root itself is not visited.
    explicit SiblingsFirstWalk(const FileNode& root) : children_(root.children()) {}

    // The next node, or null once the walk is over. A folder returned before waits its turn to
    // be entered, unless its contents were skipped.
    FileNode* next() {
        if (current_ != nullptr && enterCurrent_) {
            waiting_.push_back(current_);
        }
        while (index_ == children_.size()) {
            if (waiting_.empty()) {
                current_ = nullptr;
                return nullptr;
            }
            children_ = waiting_.back()->children();
            waiting_.pop_back();
            index_ = 0;
        }
        // Walks are bound by memory: fetch the nodes a few steps ahead.
        if (index_ + lookahead < children_.size()) {
            __builtin_prefetch(children_[index_ + lookahead]);
        }
        current_ = children_[index_++];
        enterCurrent_ = current_->isDirectory() && !current_->children().empty();
        return current_;
    }

    // The current node's contents are not visited.
    void skipChildren() { enterCurrent_ = false; }

  private:
    static constexpr std::size_t lookahead = 16;

    std::span<FileNode* const> children_;
    std::size_t index_ = 0;
    std::vector<const FileNode*> waiting_;
    FileNode* current_ = nullptr;
    bool enterCurrent_ = false;
};

}  // namespace velmora
