#include "map/insight_cache.hpp"

#include "map/map_host.hpp"

namespace velmora {

const Insight& InsightCache::of(const MapHost& model, const FileNode& node) {
    auto it = insights_.find(&node);
    if (it == insights_.end()) {
        it = insights_.emplace(&node, model.classify(node)).first;
    }
    return it->second;
}

}  // namespace velmora
