// AppModel: the cleanup tray, its move to the Trash and the update of the tree after a removal.
#include <sys/stat.h>

#include <algorithm>
#include <set>
#include <unordered_set>

#include "engine/tree/tree_walk.hpp"
#include "model/app_model.hpp"
#include "model/removed_nodes.hpp"
#include "model/scan_analysis.hpp"
#include "model/tray_trash_move.hpp"
#include "platform/directory_reader.hpp"
#include "platform/file_path.hpp"
#include "platform/saturating_math.hpp"
#include "platform/standardized_path.hpp"

namespace velmora {

namespace {

// Whether the item is still where the Trash put it: erased for good, put back or replaced since,
// it is not, and a new scan would not find it there.
bool isStillWhereItLanded(const TrashedFile& landed) {
    const std::optional<FileIdentity> there = identityAt(landed.path);
    return there && (!landed.identity || landed.identity->file == *there);
}

bool isFolder(const std::string& path) {
    struct stat facts {};
    return ::lstat(path.c_str(), &facts) == 0 && S_ISDIR(facts.st_mode);
}

// What the scan counted as files in the node's subtree: every entry that is not a folder.
std::int64_t filesIn(const FileNode& node) {
    if (!node.isDirectory()) {
        return 1;
    }
    std::int64_t files = 0;
    TreeWalk walk(node);
    while (const FileNode* entry = walk.next()) {
        files += entry->isDirectory() ? 0 : 1;
    }
    return files;
}

}  // namespace

void AppModel::addURLsToTray(const std::vector<std::string>& paths) {
    bool report = true;
    for (const std::string& path : paths) {
        if (FileNode* node = nodeForURL(path)) {
            report = addToTray(*node, report) && report;
        }
    }
}

bool AppModel::isStillInPlace(const FileNode& node) const {
    return root() != nullptr && velmora::isStillInPlace(node, *root());
}

void AppModel::moveTrayToTrash() {
    if (tray_.isMovingToTrash()) {
        return;
    }
    // The user confirmed these entries: what is added while the searches stop stays in the tray.
    tray_.setMovingToTrash(true);
    whenTreeIsFree([this, snapshot = tray()] {
        tray_.setMovingToTrash(false);
        trashTrayItems(snapshot);
    });
}

void AppModel::removeTrashedNodes(std::vector<FileNode*> nodes, std::vector<TrashedFile> landed) {
    whenTreeIsFree([this, nodes = std::move(nodes), landed = std::move(landed)] {
        for (FileNode* node : nodes) {
            map_.leave(*node);
            tray_.protectedContents().forget(*node);
            node->removeFromParent();
        }
        updateAfterRemoval(nodes, landed);
    });
}

void AppModel::whenTreeIsFree(std::function<void()> change) {
    // The nodes the change holds belong to this tree; a scan started meanwhile replaced it.
    searches_.whenIdle([this, tree = tree(), change = std::move(change)] {
        if (tree == this->tree()) {
            change();
        } else {
            tray_.setMovingToTrash(false);
        }
    });
}

void AppModel::trashTrayItems(const std::vector<FileNode*>& snapshot) {
    if (root() == nullptr) {
        return;
    }
    const TrashMoveResult result = trashEntries(
        snapshot, *tree(), [this](const FileNode& node) { return tray_.classifyForTray(node); },
        trasherFor(env_.trash), [this](FileNode& entry) { map_.leave(entry); });

    const std::unordered_set<const FileNode*> confirmed(snapshot.begin(), snapshot.end());
    tray_.removeEntries([&](const FileNode& entry) { return confirmed.contains(&entry); });
    tray_.recordFreed(result.freedBytes);
    if (!result.failures.empty()) {
        setErrorMessage(QString::fromStdString(trashFailureMessage(result.failures)));
    }
    updateAfterRemoval(result.moved, result.movedTo);
}

std::pair<std::vector<FileNode*>, std::int64_t> AppModel::keepWhereTheyWent(
    std::span<FileNode* const> moved, std::span<const TrashedFile> landed) {
    FileNode* top = root();
    std::int64_t files = 0;
    for (const FileNode* node : moved) {
        files -= filesIn(*node);
    }
    if (top == nullptr) {
        return {{}, files};
    }
    // The trash's path has no link; the scanned path may have, so its real place counts too.
    const std::string rootPath = standardizedPath(top->url());
    const std::optional<std::string> rootReal = resolvedPath(rootPath);
    const auto below = [&](const std::string& path) -> std::optional<std::string_view> {
        for (const std::string* folder : {&rootPath, rootReal ? &*rootReal : nullptr}) {
            if (folder != nullptr && path != *folder && isWithinFolder(path, *folder)) {
                return std::string_view(path).substr(*folder == "/" ? 1 : folder->size() + 1);
            }
        }
        return std::nullopt;
    };
    std::vector<ScanTree::Arrival> arrivals;
    std::set<std::string> leftFolders;  // trash folders that stay where their items left them
    for (std::size_t i = 0; i < moved.size() && i < landed.size(); ++i) {
        const std::optional<std::string_view> relative = below(landed[i].path);
        if (!relative) {
            continue;  // out of the scanned folder: a new scan would not count it either
        }
        if (!isStillWhereItLanded(landed[i])) {
            leftFolders.insert(parentPath(landed[i].path));
            leftFolders.insert(parentPath(landed[i].infoPath));
            continue;
        }
        // The trash's record of the item, <trash>/info/<name>.trashinfo, is on disk too.
        const std::string& info = landed[i].infoPath;
        struct stat facts {};
        if (const auto infoRelative = below(info);
            infoRelative && ::lstat(info.c_str(), &facts) == 0) {
            FileNode* record = tree()->makeFile(lastPathComponent(info),
                                                static_cast<std::int64_t>(facts.st_blocks) * 512);
            arrivals.push_back({record, *infoRelative});
        }
        arrivals.push_back({moved[i], *relative});
    }
    for (const std::string& folder : leftFolders) {
        if (const auto relative = below(folder); relative && isFolder(folder)) {
            arrivals.push_back({nullptr, *relative});
        }
    }
    const ScanTree::Arrived arrived = tree()->moveInto(arrivals);
    for (std::size_t i = 0; i < arrivals.size(); ++i) {
        const FileNode* node = arrivals[i].node;
        if (node != nullptr && node->parent() != nullptr) {
            files += filesIn(*node);
        }
        // A trash folder the scan did not see (it came with this move) is protected there.
        for (const FileNode* folder = node != nullptr ? node->parent()
                                                      : top->descendant(arrivals[i].relativePath);
             arrived.firstMade[i] != nullptr && folder != nullptr && folder != top;
             folder = folder->parent()) {
            if (classify(*folder).isProtected()) {
                tray_.protectedContents().addProtected(*folder);
                break;
            }
            if (folder == arrived.firstMade[i]) {
                break;
            }
        }
    }
    for (const FileNode* node : arrived.displaced) {
        files -= filesIn(*node);
    }
    return {arrived.displaced, files};
}

void AppModel::updateAfterRemoval(std::vector<FileNode*> nodes,
                                  std::span<const TrashedFile> landed) {
    if (nodes.empty()) {
        refreshVolumes();
        return;
    }
    auto [displaced, files] = keepWhereTheyWent(nodes, landed);
    for (FileNode* node : displaced) {
        // Already detached: it has no parent left to show.
        if (map_.isFocusWithin(*node)) {
            map_.showRoot(*root());
        }
        tray_.protectedContents().forget(*node);
    }
    nodes.insert(nodes.end(), displaced.begin(), displaced.end());
    scan_.addFiles(files);
    const RemovedNodes removed(nodes);
    // No screen may go on describing an item that is gone.
    if (map_.hovered() != nullptr && removed.covers(*map_.hovered())) {
        map_.setHovered(nullptr);
    }
    if (map_.selected() != nullptr && removed.covers(*map_.selected())) {
        map_.setSelected(nullptr);
    }
    results_.prune(removed);
    searches_.prune(removed);
    tray_.prune(removed);
    if (FileNode* top = root()) {
        results_.reanalyse(*top);
    }
    map_.rebuildSegments();
    refreshVolumes();
}

}  // namespace velmora
