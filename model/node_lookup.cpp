/*
 * Finds a tree node by comparing paths as text, one component at a time. `nodeAtPath` keeps one
 * cursor in the root's path and one in the target's; once the root's components are used up on
 * both sides, the target's cursor carries on from there, down through the children.
 */
#include "model/node_lookup.hpp"

#include <string>

#include "platform/standardized_path.hpp"

namespace velmora {

namespace {

// The next component of a standardized absolute path after `position`, which moves past it;
// empty at the end.
std::string_view nextComponent(std::string_view path, std::size_t& position) {
    while (position < path.size() && path[position] == '/') {
        ++position;
    }
    const std::size_t start = position;
    while (position < path.size() && path[position] != '/') {
        ++position;
    }
    // At the end `start` equals the path's size, for which `substr` gives an empty view and does
    // not throw.
    return path.substr(start, position - start);
}

}  // namespace

FileNode* nodeAtPath(FileNode* root, std::string_view path) {
    if (root == nullptr || !path.starts_with('/')) {
        return nullptr;
    }
    const std::optional<std::string_view> rootURL = root->rootURL();
    if (!rootURL || !rootURL->starts_with('/')) {
        return nullptr;
    }
    // Both strings stay in named locals because the components are views into them.
    const std::string rootPath = standardizedPath(*rootURL);
    const std::string target = standardizedPath(path);
    std::size_t rootAt = 0;
    std::size_t targetAt = 0;
    for (std::string_view component = nextComponent(rootPath, rootAt); !component.empty();
         component = nextComponent(rootPath, rootAt)) {
        // Whole components are compared: with the root at /data/a, the target /data/ab stops here,
        // though its text begins with the root's. A target shorter than the root yields an empty
        // component and stops too.
        if (nextComponent(target, targetAt) != component) {
            return nullptr;
        }
    }
    FileNode* current = root;
    for (std::string_view component = nextComponent(target, targetAt); !component.empty();
         component = nextComponent(target, targetAt)) {
        current = current->child(component);
        if (current == nullptr) {
            return nullptr;
        }
    }
    return current;
}

}  // namespace velmora
