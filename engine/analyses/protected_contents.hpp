#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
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
class ProtectedContents {
  public:
    static constexpr std::size_t namedLimit = 3;

    ProtectedContents() = default;

    // How many protected items lie inside `folder` (0 when none, or for a file).
    std::uint32_t countInside(const FileNode& folder) const;
    // The first few protected items inside `folder`, in walk order (larger first among siblings).
    std::vector<const FileNode*> namedInside(const FileNode& folder) const;

    // Records a protected item: each one the overview's walk reaches, and one that came into the
    // tree after the scan (a trash folder a move made).
    void addProtected(const FileNode& item) { record(item); }

    // Forgets what `node` and its contents contributed, before `node` is detached from the
    // tree (an uninstall took it away): its folders above hold that much less.
    void forget(const FileNode& node);

  private:
    struct Holder {
        std::uint32_t count = 0;
        std::array<const FileNode*, namedLimit> named{};
    };

    void record(const FileNode& item);

    std::unordered_map<const FileNode*, Holder> holders_;
    std::unordered_set<const FileNode*> protected_;
};

// The answer the tray gives for a folder that holds protected items: the folder's own category,
// the verdict "do not delete", and texts naming what inside is protected (paths below the folder).
Insight holdsProtectedInsight(const Insight& own, const FileNode& folder,
                              const ProtectedContents& contents);

}  // namespace velmora
