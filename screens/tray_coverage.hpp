#pragma once

#include <span>
#include <unordered_set>

#include "engine/tree/file_node.hpp"

namespace velmora {

// The tray test of every row of a screen, on the screen's copy of the tray: the tray's own
// coverage walk over a hash set of the entries, filled once per update, so a test costs the
// node's depth, not the tray's length, and a screen of thousands of rows stays cheap.
class TrayCoverage {
  public:
    TrayCoverage() = default;
    explicit TrayCoverage(std::span<FileNode* const> tray);

    bool covers(const FileNode& node) const;
    bool isEmpty() const { return entries_.empty(); }

  private:
    std::unordered_set<const FileNode*> entries_;
};

}  // namespace velmora
