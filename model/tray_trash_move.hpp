#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/tree/file_node.hpp"
#include "engine/tree/scan_tree.hpp"
#include "model/cleanup_tray.hpp"
#include "platform/trash/trash.hpp"

namespace velmora {

// Moves one item to the Trash: the item `relative` ("a/b") below the scanned folder's `anchor`,
// which must be a folder exactly when `isDirectory`. A failure other than `TrashFailure::none`
// means it stayed where it was; a moved item says where it went when that is known.
using ItemTrasher = std::function<TrashResult(const ItemAnchor& anchor, std::string_view relative,
                                              bool isDirectory)>;

// Through `trash` (`Trash::putBeneath`). Made for one move and used from one thread: it keeps
// the trash directories it opened for the items after the first (`TrashBatch`).
ItemTrasher trasherFor(const std::shared_ptr<const Trash>& trash);

// Whether the item of `node` is still what and where the scan saw: something exists at the
// node's path (a link in the last component is not followed), it is a folder exactly when the
// node is one, and its folder resolves to the same real place as the path from the scanned
// root's real place. Links above or at the root are allowed; a folder between the root and the
// item that now resolves elsewhere (replaced by a link since the scan) is not. False for a node
// without a parent, or when the root or the folder cannot be resolved.
bool isStillInPlace(const FileNode& node, const FileNode& root);

// Why a tray entry stayed where it was.
enum class TrayMoveFailure {
    changedSinceScan,  // the scanned folder, a folder below it on the way or the item itself is
                       // no longer the one scanned (replaced, a link now, a folder now a file)
    gone,              // the item or a folder on its way no longer exists
    isProtected,       // the classifier protects it now
    folderReadOnly,    // its folder lets nothing be taken out of it
    refused,           // the Trash could not take it
};

struct FailedTrayEntry {
    std::string name;  // the entry's raw name
    TrayMoveFailure reason;
};

// What one move of tray entries to the Trash did.
struct TrashMoveResult {
    std::vector<FileNode*> moved;           // detached from the tree, in tray order
    std::vector<TrashedFile> movedTo;       // where each moved entry is now (empty path: unknown)
    std::vector<FailedTrayEntry> failures;  // the entries that stayed, in tray order, each with why
    std::int64_t freedBytes = 0;            // scanned sizes of the moved entries, saturating
};

// Moves each entry in order, on the calling thread. The scanned folder is opened once, from the
// tree's root path, and must still be the folder the scan listed (`ScanTree::rootIdentity`);
// every entry is reached below it name by name without following a link and must still be a
// folder exactly when its node is one, so a folder replaced since the scan (by a link or by
// another folder) makes its entries fail and never leads the move elsewhere. An entry that is no
// longer in place, that the classifier now protects, or that the Trash refuses stays on disk and
// in the tree and is named in `failures`. A moved entry is handed to `beforeDetach` while
// still attached (the caller moves its focus and selection out of it), then detached from the
// tree: only entries that really moved are. Entries already detached (taken out by another
// removal meanwhile) are skipped without a word. The tree must not be read by another thread
// meanwhile.
TrashMoveResult trashEntries(std::span<FileNode* const> entries, const ScanTree& tree,
                             const NodeClassifier& classify, const ItemTrasher& trash,
                             const std::function<void(FileNode& entry)>& beforeDetach);

// The names from `root` down to `node` joined by "/" ("a/b"); nothing when `node` is not below
// `root` (detached, or `root` itself).
std::optional<std::string> pathBelow(const FileNode& node, const FileNode& root);

// Why an entry stayed, as the alert says it: "it is no longer there".
std::string_view trayFailureReason(TrayMoveFailure reason);

// "These items couldn't be moved to the Trash: a (it is no longer there), b (it is protected)."
// with each name as one line of display text.
std::string trashFailureMessage(std::span<const FailedTrayEntry> failures);

}  // namespace velmora
