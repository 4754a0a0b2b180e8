/*
 * Moves tray entries to the Trash and words the failures for the alert. `trashEntries` opens the
 * scanned folder once, then takes each entry through its relative path, a fresh classification and
 * the `ItemTrasher`, and detaches the node only after its item has moved. An entry that fails is
 * recorded with a reason and the loop goes on with the next one. `isStillInPlace` is a separate
 * check by path that changes nothing on disk or in the tree.
 */
#include "model/tray_trash_move.hpp"

#include <sys/stat.h>

#include <optional>

#include "platform/file_path.hpp"
#include "platform/localized.hpp"
#include "platform/saturating_math.hpp"
#include "platform/standardized_path.hpp"
#include "platform/trash/trash.hpp"
#include "platform/trash/trash_batch.hpp"
#include "platform/unicode_text.hpp"

namespace velmora {

ItemTrasher trasherFor(const std::shared_ptr<const Trash>& trash) {
    // One batch for the whole move: its trash directories are found once, not once per item.
    std::shared_ptr<TrashBatch> batch = trash ? std::make_shared<TrashBatch>(*trash) : nullptr;
    return [batch = std::move(batch)](const ItemAnchor& anchor, std::string_view relative,
                                      bool isDirectory) {
        if (!batch) {
            // Without a Trash every item gets this failure, which `trayFailureOf` turns into
            // `refused`, so the entries stay in the tree.
            return TrashResult{std::nullopt, 0, TrashFailure::failed};
        }
        return batch->putBeneath(anchor, relative, ItemExpectation{isDirectory, std::nullopt});
    };
}

std::optional<std::string> pathBelow(const FileNode& node, const FileNode& root) {
    std::vector<std::string_view> names;
    const FileNode* step = &node;
    // Climbs from the node and collects names innermost first: for "a/b" below the root it gathers
    // "b", then "a", and the reverse loop further down restores the order.
    for (; step != nullptr && step != &root; step = step->parent()) {
        names.push_back(step->name());
    }
    // A null `step` means the climb left the tree without meeting `root`; no names means `node` is
    // `root` itself.
    if (step == nullptr || names.empty()) {
        return std::nullopt;
    }
    std::string path;
    for (auto name = names.rbegin(); name != names.rend(); ++name) {
        if (!path.empty()) {
            path += '/';
        }
        path.append(*name);
    }
    return path;
}

bool isStillInPlace(const FileNode& node, const FileNode& root) {
    if (node.parent() == nullptr) {
        return false;
    }
    const std::string path = node.url();
    struct stat item {};
    // `lstat` looks at a link itself, so a link that replaced a scanned folder is not a directory
    // here and fails the type comparison.
    if (::lstat(path.c_str(), &item) != 0) {
        return false;
    }
    if (S_ISDIR(item.st_mode) != node.isDirectory()) {
        return false;
    }
    const std::string rootURL = root.url();
    const std::string rootPath = standardizedPath(rootURL);
    const std::optional<std::string> rootReal = resolvedPath(rootURL);
    if (!rootReal) {
        return false;
    }
    const std::string folder = standardizedPath(parentPath(standardizedPath(path)));
    // The folder as it must resolve: the part below the root, hung under the root's real place.
    std::string expected = folder;
    // With the root scanned as "/home/link", which really is "/data/x", an item's folder
    // "/home/link/a" leaves "/a" below the root and is expected at "/data/x/a". If "a" has since
    // become a link to elsewhere, the folder resolves to another path and the comparison fails.
    if (folder.starts_with(rootPath)) {
        const std::string_view below = std::string_view(folder).substr(rootPath.size());
        expected.clear();
        // Keeps a real root of "/" from giving a double slash: with "/a" below it the root is left
        // out, while "a" or an empty rest still needs it.
        if (*rootReal != "/" || !below.starts_with('/')) {
            expected.append(*rootReal);
        }
        expected.append(below);
    }
    return resolvedPath(folder) == expected;
}

namespace {

TrayMoveFailure trayFailureOf(TrashFailure failure) {
    switch (failure) {
        case TrashFailure::changed:
            return TrayMoveFailure::changedSinceScan;
        case TrashFailure::missing:
            return TrayMoveFailure::gone;
        case TrashFailure::folderReadOnly:
            return TrayMoveFailure::folderReadOnly;
        // `none` is listed only to complete the switch; `trashEntries` asks for a reason only
        // after a real failure.
        case TrashFailure::none:
        case TrashFailure::failed:
            break;
    }
    return TrayMoveFailure::refused;
}

}  // namespace

TrashMoveResult trashEntries(std::span<FileNode* const> entries, const ScanTree& tree,
                             const NodeClassifier& classify, const ItemTrasher& trash,
                             const std::function<void(FileNode& entry)>& beforeDetach) {
    TrashMoveResult result;
    const FileNode* root = tree.root();
    if (root == nullptr) {
        return result;
    }
    // Opened once for the whole move: from here on no change to the path above or at the
    // scanned folder can steer an entry elsewhere.
    const ItemAnchor anchor = ItemAnchor::open(root->url(), tree.rootIdentity());
    const auto fail = [&](const FileNode& entry, TrayMoveFailure reason) {
        result.failures.push_back({std::string(entry.name()), reason});
    };
    for (FileNode* entry : entries) {
        // Read at each turn rather than up front, because `beforeDetach` and the detaching of
        // earlier entries run between the turns.
        if (entry->parent() == nullptr) {
            continue;
        }
        const std::optional<std::string> relative = pathBelow(*entry, *root);
        // When the anchor didn't open, every entry that still has a parent is reported as changed
        // and the Trash is never called.
        if (!relative || !anchor.isOpen()) {
            fail(*entry, TrayMoveFailure::changedSinceScan);
            continue;
        }
        // Classified again right before the move, so an entry that got into the tray earlier is
        // still held back if the classifier protects it now.
        if (classify(*entry).isProtected()) {
            fail(*entry, TrayMoveFailure::isProtected);
            continue;
        }
        const TrashResult moved = trash(anchor, *relative, entry->isDirectory());
        if (moved.failure != TrashFailure::none) {
            fail(*entry, trayFailureOf(moved.failure));
            continue;
        }
        // The order matters from here: the size is added and `beforeDetach` runs while the entry
        // still hangs in the tree, and `removeFromParent` comes last.
        result.freedBytes = saturatingAdd(result.freedBytes, entry->size());
        if (beforeDetach) {
            beforeDetach(*entry);
        }
        result.moved.push_back(entry);
        // One element is added for each moved entry even when its new place is unknown, so
        // `moved[i]` and `movedTo[i]` keep describing the same entry.
        result.movedTo.push_back(moved.trashed.value_or(TrashedFile{}));
        entry->removeFromParent();
    }
    return result;
}

std::string_view trayFailureReason(TrayMoveFailure reason) {
    switch (reason) {
        case TrayMoveFailure::changedSinceScan:
            return localized("it changed since the scan");
        case TrayMoveFailure::gone:
            return localized("it is no longer there");
        case TrayMoveFailure::isProtected:
            return localized("it is protected");
        case TrayMoveFailure::folderReadOnly:
            return localized("its folder is read-only");
        case TrayMoveFailure::refused:
            break;
    }
    return localized("the Trash couldn't take it");
}

std::string trashFailureMessage(std::span<const FailedTrayEntry> failures) {
    std::string joined;
    for (const FailedTrayEntry& failure : failures) {
        if (!joined.empty()) {
            joined += ", ";
        }
        // The raw name goes through `shownLine` before it is put into the text, and entries after
        // the first are preceded by a comma.
        joined += fillPlaceholders(localized("%1 (%2)"),
                                   {shownLine(failure.name), trayFailureReason(failure.reason)});
    }
    return fillPlaceholders(localized("These items couldn't be moved to the Trash: %1."), {joined});
}

}  // namespace velmora
