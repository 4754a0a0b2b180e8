// AppModel: navigation.
#include "model/app_model.hpp"
#include "model/node_lookup.hpp"

namespace velmora {

void AppModel::activate(FileNode& node) {
    // For a node the map does not enter, this method leaves the tool as it is, yet `map_` still
    // receives the activation.
    if (MapState::entersOnActivate(node)) {
        setTool(Tool::map);
    }
    map_.activate(node);
}

void AppModel::showInMap(FileNode& node) {
    setTool(Tool::map);
    map_.showInMap(node);
}

FileNode* AppModel::nodeForURL(std::string_view path) const {
    return nodeAtPath(root(), path);
}

}  // namespace velmora
