#pragma once

#include <unordered_map>

#include "engine/classifier/insight.hpp"
#include "engine/tree/file_node.hpp"

namespace velmora {

class TrayState;

// Classifications kept per node, so a list classifies each of its items once rather than on every
// paint. Nodes are keys by identity: call `clear` when the model drops its tree.
class InsightCache {
  public:
    const Insight& of(const TrayState& tray, const FileNode& node);
    void clear() { insights_.clear(); }
    std::size_t size() const { return insights_.size(); }

  private:
    std::unordered_map<const FileNode*, Insight> insights_;
};

}  // namespace velmora
