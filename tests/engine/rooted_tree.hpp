#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/tree_builder.hpp"

namespace velmora::testing {

// A `TreeBuilder` addressed by paths relative to the root: "Library/Caches/x" makes the folders
// Library and Caches once and puts x in the second. Keeps tests that need deep places short.
class RootedTree {
  public:
    explicit RootedTree(std::string_view rootURL) : builder_(rootURL, rootURL) {}

    FileNode* root() const { return builder_.root(); }

    // The folder at `path` ("" is the root), made with its missing parents.
    FileNode* folder(std::string_view path) {
        if (path.empty()) {
            return builder_.root();
        }
        const auto found = folders_.find(std::string(path));
        if (found != folders_.end()) {
            return found->second;
        }
        const auto slash = path.rfind('/');
        FileNode* parent =
            slash == std::string_view::npos ? builder_.root() : folder(path.substr(0, slash));
        FileNode* made = builder_.folder(parent, path.substr(slash + 1));
        folders_.emplace(std::string(path), made);
        return made;
    }

    FileNode* file(std::string_view path, std::int64_t size,
                   std::optional<FileNode::Date> modified = std::nullopt) {
        const auto slash = path.rfind('/');
        FileNode* parent =
            slash == std::string_view::npos ? builder_.root() : folder(path.substr(0, slash));
        return builder_.file(parent, path.substr(slash + 1), size, modified);
    }

    // A package at `path`, made with its missing parents.
    FileNode* package(std::string_view path) {
        const auto slash = path.rfind('/');
        FileNode* parent =
            slash == std::string_view::npos ? builder_.root() : folder(path.substr(0, slash));
        FileNode* made = builder_.package(parent, path.substr(slash + 1));
        folders_.emplace(std::string(path), made);
        return made;
    }

    std::shared_ptr<ScanTree> finish() { return builder_.finish(); }

  private:
    TreeBuilder builder_;
    std::map<std::string, FileNode*> folders_;
};

}  // namespace velmora::testing
