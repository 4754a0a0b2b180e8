#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/tree/file_kind.hpp"
#include "platform/path_mapping.hpp"
#include "support/tree_builder.hpp"

namespace velmora::testing {

// A tree scanned from "/" that holds the given paths, as the scanner would make it: every folder
// on the way exists, a folder whose extension marks a package is one, and a path ending in "/"
// is a folder (otherwise the last name is a file).
class PathTree {
  public:
    explicit PathTree(const std::vector<std::string_view>& paths) : builder_("/", "/") {
        nodes_["/"] = builder_.root();
        for (const auto path : paths) {
            add(path);
        }
        tree_ = builder_.finish();
    }

    // The node at `path` (with or without a trailing "/"); null when the tree has none.
    const FileNode* node(std::string_view path) const {
        while (path.size() > 1 && path.ends_with('/')) {
            path.remove_suffix(1);
        }
        const auto found = nodes_.find(std::string(path));
        return found == nodes_.end() ? nullptr : found->second;
    }

  private:
    void add(std::string_view path) {
        const bool lastIsFolder = path.ends_with('/');
        std::vector<std::string_view> components;
        splitPath(path, components);
        std::string prefix;
        FileNode* parent = builder_.root();
        for (std::size_t i = 1; i < components.size(); ++i) {
            prefix += "/";
            prefix += components[i];
            if (auto found = nodes_.find(prefix); found != nodes_.end()) {
                parent = found->second;
                continue;
            }
            const std::string_view name = components[i];
            FileNode* node = nullptr;
            if (i + 1 == components.size() && !lastIsFolder) {
                node = builder_.file(parent, name, 4096);
            } else if (isPackageExtension(lowercasedExtension(name))) {
                node = builder_.package(parent, name);
            } else {
                node = builder_.folder(parent, name);
            }
            nodes_[prefix] = node;
            parent = node;
        }
    }

    TreeBuilder builder_;
    std::shared_ptr<ScanTree> tree_;
    std::map<std::string, FileNode*> nodes_;
};

}  // namespace velmora::testing
