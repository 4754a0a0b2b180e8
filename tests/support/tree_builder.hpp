#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/tree/file_kind.hpp"
#include "engine/tree/file_node.hpp"
#include "engine/tree/scan_tree.hpp"

namespace velmora::testing {

// Builds small in-memory trees for tests, the way the scanner would: children are given to a
// folder once, then every folder is finalized after the folders below it.
class TreeBuilder {
  public:
    explicit TreeBuilder(std::string_view rootURL = "/scan", std::string_view rootName = "scan",
                         bool rootIsPackage = false)
        : tree_(std::make_shared<ScanTree>()), arena_(tree_->makeArena()) {
        FileNode* root = arena_.makeDirectory(rootName, rootIsPackage, FileKind::other);
        arena_.setRootURL(root, rootURL);
        tree_->setRoot(root);
        order_.push_back(root);
    }

    FileNode* root() const { return tree_->root(); }

    // A file whose kind comes from its name's extension, as the scanner gives it.
    FileNode* file(FileNode* parent, std::string_view name, std::int64_t size,
                   std::optional<FileNode::Date> modified = std::nullopt) {
        FileNode* node = arena_.makeFile(name, kindForFileName(name), size);
        node->setModified(modified);
        children_[parent].push_back(node);
        return node;
    }

    FileNode* folder(FileNode* parent, std::string_view name,
                     std::optional<FileNode::Date> modified = std::nullopt) {
        FileNode* node = arena_.makeDirectory(name, false, FileKind::other);
        node->setModified(modified);
        children_[parent].push_back(node);
        order_.push_back(node);
        return node;
    }

    // A package whose kind comes from its extension.
    FileNode* package(FileNode* parent, std::string_view name) {
        FileNode* node = arena_.makeDirectory(name, true, forPackage(lowercasedExtension(name)));
        children_[parent].push_back(node);
        order_.push_back(node);
        return node;
    }

    // Hands out the finished tree: folders created later are finalized first.
    std::shared_ptr<ScanTree> finish() {
        for (auto it = order_.rbegin(); it != order_.rend(); ++it) {
            const auto& kids = children_[*it];
            arena_.setChildren(*it, kids);
            (*it)->finalize();
        }
        return tree_;
    }

  private:
    std::shared_ptr<ScanTree> tree_;
    NodeArena& arena_;
    std::vector<FileNode*> order_;
    std::unordered_map<FileNode*, std::vector<FileNode*>> children_;
};

inline constexpr std::int64_t MiB = 1024 * 1024;

}  // namespace velmora::testing
