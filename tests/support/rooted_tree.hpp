#pragma once

#include <algorithm>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "support/tree_builder.hpp"

namespace velmora::testing {

// A `TreeBuilder` addressed by paths relative to the root: "Library/Caches/x" makes the folders
// Library and Caches once and puts x in the second. Keeps tests that need deep places short.
class RootedTree {
  public:
    explicit RootedTree(std::string_view rootURL) : builder_(rootURL, rootURL) {}

    FileNode* root() const { return builder_.root(); }

    // The folder at `path` ("" is the root), made with its missing parents.
    FileNode* folder(std::string_view path) {
        FileNode* current = builder_.root();
        std::size_t end = 0;
        while (end < path.size()) {
            end = std::min(path.find('/', end + 1), path.size());
            const std::string prefix(path.substr(0, end));
            auto [found, made] = folders_.try_emplace(prefix, nullptr);
            if (made) {
                const auto start = prefix.rfind('/') + 1;  // 0 when there is no slash
                found->second = builder_.folder(current, std::string_view(prefix).substr(start));
            }
            current = found->second;
        }
        return current;
    }

    FileNode* file(std::string_view path, std::int64_t size,
                   std::optional<FileNode::Date> modified = std::nullopt) {
        const auto [parent, name] = split(path);
        return builder_.file(parent, name, size, modified);
    }

    // A package at `path`, made with its missing parents.
    FileNode* package(std::string_view path) {
        const auto [parent, name] = split(path);
        FileNode* made = builder_.package(parent, name);
        folders_.emplace(std::string(path), made);
        return made;
    }

    std::shared_ptr<ScanTree> finish() { return builder_.finish(); }

  private:
    // The folder that holds `path` (made when missing) and the path's last name.
    std::pair<FileNode*, std::string_view> split(std::string_view path) {
        const auto slash = path.rfind('/');
        if (slash == std::string_view::npos) {
            return {builder_.root(), path};
        }
        return {folder(path.substr(0, slash)), path.substr(slash + 1)};
    }

    TreeBuilder builder_;
    std::map<std::string, FileNode*> folders_;
};

}  // namespace velmora::testing
