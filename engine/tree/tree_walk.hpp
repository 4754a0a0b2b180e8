#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/tree/file_node.hpp"

namespace velmora {

// Nothing kept per folder: the state of a walk that needs none.
struct NoWalkState {};

// Visits every node below a folder once, in pre-order: a node before its contents, siblings in
// their order (largest first once finalized). The stack is explicit, so no depth of tree can
// exhaust a thread's stack, and it holds one entry per folder being walked, never one per node.
//
// The path of the current node is kept as the walk moves (one name added or dropped per step, no
// string built): the root's components, then one name per level down to the node.
//
// Each folder entered carries a `State` the walk hands back while its children are visited
// (`above()`): what the rules of a walk need to know about the ancestors, kept once per level
// instead of found again at every node. A folder gets the state given to `enterWith`, or else a
// copy of its parent's.
//
// Usage: `while (FileNode* node = walk.next()) { ... }`; everything said of "the current node"
// refers to the node `next` returned last. The tree must not change during the walk.
template <typename State = NoWalkState>
class TreeWalk {
  public:
    // Walks below `root` (the root itself is not visited). `rootPath` begins every path (empty:
    // paths are the names below the root); `rootState` is the root's state.
    explicit TreeWalk(const FileNode& root, std::span<const std::string_view> rootPath = {},
                      State rootState = {})
        : path_(rootPath.begin(), rootPath.end()), rootLength_(rootPath.size()) {
        if (!root.children().empty()) {
            frames_.push_back({&root, root.children(), 0, std::move(rootState)});
        }
    }

    // The next node, or null once the walk is over. The node returned before is entered first,
    // unless it is a file, has no children or its contents were skipped.
    FileNode* next() {
        if (current_ != nullptr && enterCurrent_ && !current_->children().empty()) {
            State state = entered_ ? std::move(*entered_) : frames_.back().state;
            frames_.push_back({current_, current_->children(), 0, std::move(state)});
        }
        entered_.reset();
        while (!frames_.empty() && frames_.back().next == frames_.back().children.size()) {
            frames_.pop_back();
        }
        if (frames_.empty()) {
            current_ = nullptr;
            return nullptr;
        }
        Frame& frame = frames_.back();
        const auto children = frame.children;
        const std::size_t index = frame.next++;
        // Walks are bound by memory, not by what they do per node: fetch the nodes a few steps
        // ahead, and the names of nodes that have arrived by now.
        if (index + nodeLookahead < children.size()) {
            __builtin_prefetch(children[index + nodeLookahead]);
        }
        if (index + nameLookahead < children.size()) {
            __builtin_prefetch(children[index + nameLookahead]->name().data());
        }
        current_ = children[index];
        enterCurrent_ = current_->isDirectory();
        path_.resize(rootLength_ + frames_.size() - 1);
        path_.push_back(current_->name());
        return current_;
    }

    // The current node's contents are not visited.
    void skipChildren() { enterCurrent_ = false; }

    // The siblings after the current node, and their contents, are not visited; the current
    // node's own contents still are unless skipped.
    void skipSiblings() { frames_.back().next = frames_.back().children.size(); }

    // The current node's contents will be visited with `state` as their `above()`.
    void enterWith(State state) { entered_ = std::move(state); }

    // The level of the current node: 1 for the root's children.
    std::size_t depth() const { return frames_.size(); }

    // The current node's place among its siblings, 0 for the first.
    std::size_t index() const { return frames_.back().next - 1; }

    // The folder holding the current node.
    const FileNode& parent() const { return *frames_.back().folder; }

    // The current node's path: the root's path, then every name down to the node itself.
    std::span<const std::string_view> path() const { return path_; }

    // The state of the folder holding the current node; a walk may change it for the siblings
    // that follow.
    State& above() { return frames_.back().state; }

  private:
    static constexpr std::size_t nodeLookahead = 16;
    static constexpr std::size_t nameLookahead = 8;

    struct Frame {
        const FileNode* folder;
        std::span<FileNode* const> children;
        std::size_t next;
        State state;
    };

    std::vector<Frame> frames_;
    std::vector<std::string_view> path_;
    std::size_t rootLength_;
    FileNode* current_ = nullptr;
    bool enterCurrent_ = false;
    std::optional<State> entered_;
};

}  // namespace velmora
