// AppModel: navigation.
#include "model/app_model.hpp"
#include "model/node_lookup.hpp"

namespace velmora {

namespace {

// A package counts as a file here: it is selected, never entered.
bool isFolder(const FileNode& node) {
    return node.isDirectory() && !node.isPackage();
}

}  // namespace

void AppModel::activate(FileNode& node) {
    if (!isFolder(node)) {
        setSelected(&node);
        return;
    }
    setTool(Tool::map);
    setFocus(&node);
    setSelected(nullptr);
}

void AppModel::showInMap(FileNode& node) {
    setTool(Tool::map);
    if (isFolder(node)) {
        setFocus(&node);
        setSelected(nullptr);
        return;
    }
    setFocus(node.parent() != nullptr ? node.parent() : focus());
    setSelected(&node);
}

FileNode* AppModel::nodeForURL(std::string_view path) const {
    return nodeAtPath(root(), path);
}

}  // namespace velmora
