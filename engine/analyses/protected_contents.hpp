#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/classifier/insight.hpp"
#include "engine/tree/file_node.hpp"

namespace velmora {

// Which folders of a tree hold an item the classifier protects below them. Moving such a folder
// would take the protected item along, so the tray refuses it as it refuses the item itself.
//
// Found once per scan by the overview's walk (`buildOverview`), which stops where the answer covers
// everything inside (nothing below can then be protected unless the folder is) and at packages
// (their pieces are protected as pieces; the package as a whole is not). A protected item inside a
// protected folder counts for the folders above both. Kept per holding folder: how many protected
// items lie inside and the first few of them, in walk order, to name them. One entry per holding
// folder at most, never one per node of the tree.
//
// Not every protected item is worth naming. One inside a protected item of the same category is
// a part of it (the Trash's files folder is the Trash). A protected folder that holds protected
// items of another category is only their container (the apps' data folder around the keyrings
// and the Trash): those name the reason better, and take its place.
class ProtectedContents {
  public:
    static constexpr std::size_t namedLimit = 3;

    ProtectedContents() = default;

    // How many protected items lie inside `folder` (0 when none, or for a file).
    std::uint32_t countInside(const FileNode& folder) const;
    // How many of them are worth naming: neither a part of another nor only a container.
    std::uint32_t nameableInside(const FileNode& folder) const;
    // The first few protected items worth naming inside `folder`, in walk order (larger first
    // among siblings).
    std::vector<const FileNode*> namedInside(const FileNode& folder) const;

    // Records a protected item of `category`: each one the overview's walk reaches (a folder
    // before what it holds), and one that came into the tree after the scan (a trash folder a
    // move made). Without a category the item is a part of nothing around it.
    void addProtected(const FileNode& item, std::optional<StorageCategory> category = {}) {
        record(item, category);
    }

    // Forgets what `node` and its contents contributed, before `node` is detached from the
    // tree (an uninstall took it away): its folders above hold that much less.
    void forget(const FileNode& node);

  private:
    struct Holder {
        std::uint32_t count = 0;
        std::uint32_t nameable = 0;
        std::array<const FileNode*, namedLimit> named{};
    };
    struct Item {
        std::optional<StorageCategory> category;
        bool nameable = true;  // false for a part of a protected item, or a superseded container
    };

    void record(const FileNode& item, std::optional<StorageCategory> category);
    // Names `item` in each folder from `from` up to `end`, which is left out (null: the root's
    // too).
    void name(const FileNode& item, const FileNode* from, const FileNode* end);

    std::unordered_map<const FileNode*, Holder> holders_;
    std::unordered_map<const FileNode*, Item> protected_;
};

// The answer the tray gives for a folder that holds protected items: the folder's own category,
// the verdict "do not delete", and texts naming what inside is protected (paths below the folder).
Insight holdsProtectedInsight(const Insight& own, const FileNode& folder,
                              const ProtectedContents& contents);

}  // namespace velmora
