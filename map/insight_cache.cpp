/*
 * Classifies a node on its first request and returns the stored insight afterwards, by reference
 * until `clear`.
 */
#include "map/insight_cache.hpp"

#include "model/tray_state.hpp"

namespace velmora {

const Insight& InsightCache::of(const TrayState& tray, const FileNode& node) {
    auto it = insights_.find(&node);
    if (it == insights_.end()) {
        it = insights_.emplace(&node, tray.classify(node)).first;
    }
    return it->second;
}

}  // namespace velmora
