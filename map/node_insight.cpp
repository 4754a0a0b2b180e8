/*
 * Classifies a node with the model's mapping and app names, and remembers results per node.
 */
#include "map/node_insight.hpp"

#include "model/app_model.hpp"

namespace velmora {

Insight classifyNode(const AppModel& model, const FileNode& node) {
    const ModelEnvironment& environment = model.environment();
    return Insight::classify(node, *environment.mapping, *environment.appNames);
}

const Insight& InsightCache::of(const AppModel& model, const FileNode& node) {
    auto it = insights_.find(&node);
    // Keyed by address, so an entry holds only while that node lives.
    if (it == insights_.end()) {
        it = insights_.emplace(&node, classifyNode(model, node)).first;
    }
    return it->second;
}

}  // namespace velmora
