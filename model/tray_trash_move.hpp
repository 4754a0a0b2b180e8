#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "engine/tree/file_node.hpp"
#include "model/cleanup_tray.hpp"

namespace velmora {

// Moves one item, by its absolute path, to the Trash; false when the item stayed where it was.
using ItemTrasher = std::function<bool(const std::string& path)>;

// Through the freedesktop Trash of this process's user ($XDG_DATA_HOME read at each call).
ItemTrasher platformTrasher();

// Whether the item of `node` is still what and where the scan saw: something exists at the
// node's path (a link in the last component is not followed), it is a folder exactly when the
// node is one, and its folder resolves to the same real place as the path from the scanned
// root's real place. Links above or at the root are allowed; a folder between the root and the
// item that now resolves elsewhere (replaced by a link since the scan) is not. False for a node
// without a parent, or when the root or the folder cannot be resolved.
bool isStillInPlace(const FileNode& node, const FileNode& root);

// What one move of tray entries to the Trash did.
struct TrashMoveResult {
    std::vector<FileNode*> moved;          // detached from the tree, in tray order
    std::vector<std::string> failedNames;  // raw names of the entries that stayed, in tray order
    std::int64_t freedBytes = 0;           // scanned sizes of the moved entries, saturating
};

// Moves each entry in order, on the calling thread: an entry that is no longer in place, that
// the classifier now protects, or that the Trash refuses stays on disk and in the tree and is
// named in `failedNames`. A moved entry is handed to `beforeDetach` while still attached (the
// caller moves its focus and selection out of it), then detached from the tree. Entries already
// detached (taken out by another removal meanwhile) are skipped without a word. The tree must
// not be read by another thread meanwhile.
TrashMoveResult trashEntries(std::span<FileNode* const> entries, const FileNode& root,
                             const NodeClassifier& classify, const ItemTrasher& trash,
                             const std::function<void(FileNode& entry)>& beforeDetach);

// "These items couldn't be moved to the Trash: a, b." with the names made displayable.
std::string trashFailureMessage(std::span<const std::string> names);

}  // namespace velmora
