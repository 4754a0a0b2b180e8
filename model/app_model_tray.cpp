// AppModel: the cleanup tray, its move to the Trash and the update of the tree after a removal.
#include <sys/stat.h>

#include <unordered_set>

#include "engine/analyses/category_usage.hpp"
#include "engine/analyses/suggestion.hpp"
#include "model/app_model.hpp"
#include "model/removed_nodes.hpp"
#include "model/scan_analysis.hpp"
#include "model/tray_trash_move.hpp"
#include "platform/file_path.hpp"
#include "platform/saturating_math.hpp"
#include "platform/standardized_path.hpp"

namespace velmora {

namespace {

// The node is `ancestor` or lies inside it.
bool isWithin(const FileNode* node, const FileNode& ancestor) {
    for (; node != nullptr; node = node->parent()) {
        if (node == &ancestor) {
            return true;
        }
    }
    return false;
}

}  // namespace

Insight AppModel::classify(const FileNode& node) const {
    return Insight::classify(node, *env_.mapping, *env_.appNames);
}

Insight AppModel::classifyForTray(const FileNode& node) const {
    Insight insight = classify(node);
    if (!insight.isProtected() && !insight.coversContents &&
        protectedContents_.countInside(node) > 0) {
        return holdsProtectedInsight(insight, node, protectedContents_);
    }
    return insight;
}

bool AppModel::addToTray(FileNode& node, bool reportProtected) {
    const std::size_t before = tray_.entries().size();
    const FileNode* lastBefore = before == 0 ? nullptr : tray_.entries().back();
    std::optional<Insight> refusal = tray_.add(node).refusal;
    if (refusal) {
        if (reportProtected) {
            setProtectedItem(
                ProtectedItem{QUuid::createUuid(), std::string(node.name()), std::move(*refusal)});
        }
        return false;
    }
    if (tray_.entries().size() != before || (before != 0 && tray_.entries().back() != lastBefore)) {
        emit trayChanged();
    }
    return true;
}

void AppModel::addURLsToTray(const std::vector<std::string>& paths) {
    bool report = true;
    for (const std::string& path : paths) {
        if (FileNode* node = nodeForURL(path)) {
            report = addToTray(*node, report) && report;
        }
    }
}

void AppModel::removeFromTray(FileNode& node) {
    if (!tray_.covers(node)) {
        return;
    }
    tray_.remove(node);
    emit trayChanged();
}

void AppModel::trayAllDuplicates() {
    const std::vector<FileNode*> before = tray_.entries();
    tray_.addAllDuplicates(duplicateGroups_);
    if (tray_.entries() != before) {
        emit trayChanged();
    }
}

void AppModel::explainProtection(FileNode& node) {
    setProtectedItem(
        ProtectedItem{QUuid::createUuid(), std::string(node.name()), classifyForTray(node)});
}

bool AppModel::isStillInPlace(const FileNode& node) const {
    return root() != nullptr && velmora::isStillInPlace(node, *root());
}

void AppModel::moveTrayToTrash() {
    if (movePending_) {
        return;
    }
    // The user confirmed these entries: what is added while the searches stop stays in the tray.
    movePending_ = true;
    whenTreeIsFree([this, snapshot = tray_.entries()] {
        movePending_ = false;
        trashTrayItems(snapshot);
    });
}

void AppModel::removeTrashedNodes(std::vector<FileNode*> nodes) {
    whenTreeIsFree(
        [this, nodes = std::move(nodes)] { updateAfterRemoval(nodes, /*alreadyDetached=*/false); });
}

void AppModel::whenTreeIsFree(std::function<void()> change) {
    cancelDuplicates();
    search_.cancel();
    if (searchTask_) {
        searchTask_->cancel();
    }
    // The nodes the change holds belong to this tree; a scan started meanwhile replaced it.
    treeReaders_.whenIdle([this, tree = tree_, change = std::move(change)] {
        if (tree == tree_) {
            change();
        } else {
            movePending_ = false;
        }
    });
}

void AppModel::trashTrayItems(const std::vector<FileNode*>& snapshot) {
    if (root() == nullptr) {
        return;
    }
    const TrashMoveResult result = trashEntries(
        snapshot, *tree_, [this](const FileNode& node) { return classifyForTray(node); },
        trasherFor(env_.trash), [this](FileNode& entry) { leaveNode(entry); });

    const std::unordered_set<const FileNode*> confirmed(snapshot.begin(), snapshot.end());
    tray_.removeEntries([&](const FileNode& entry) { return confirmed.contains(&entry); });
    emit trayChanged();
    setLastFreed(result.freedBytes);
    keepWhereTheyWent(result);
    if (!result.failures.empty()) {
        setErrorMessage(QString::fromStdString(trashFailureMessage(result.failures)));
    }
    updateAfterRemoval(result.moved, /*alreadyDetached=*/true);
}

void AppModel::keepWhereTheyWent(const TrashMoveResult& result) {
    FileNode* top = root();
    if (top == nullptr) {
        return;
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
    for (std::size_t i = 0; i < result.moved.size() && i < result.movedTo.size(); ++i) {
        const TrashedFile& trashed = result.movedTo[i];
        const std::optional<std::string_view> relative = below(trashed.path);
        if (!relative) {
            continue;  // out of the scanned folder: a new scan would not count it either
        }
        FileNode& node = *result.moved[i];
        // The trash's record of the item, <trash>/info/<name>.trashinfo, is on disk too.
        const std::string& info = trashed.infoPath;
        struct stat facts {};
        if (const auto infoRelative = below(info);
            infoRelative && ::lstat(info.c_str(), &facts) == 0) {
            tree_->addFile(*infoRelative, static_cast<std::int64_t>(facts.st_blocks) * 512);
        }
        if (const FileNode* made = tree_->moveInto(node, *relative)) {
            // A trash folder the scan did not see (it came with this move) is protected there.
            for (const FileNode* folder = node.parent(); folder != nullptr && folder != top;
                 folder = folder->parent()) {
                if (classify(*folder).isProtected()) {
                    protectedContents_.addProtected(*folder);
                    break;
                }
                if (folder == made) {
                    break;
                }
            }
        }
    }
}

void AppModel::leaveNode(FileNode& node) {
    if (isWithin(focus_, node)) {
        setFocus(node.parent());
    }
    if (isWithin(selected_, node)) {
        setSelected(nullptr);
    }
}

void AppModel::updateAfterRemoval(const std::vector<FileNode*>& nodes, bool alreadyDetached) {
    if (!alreadyDetached) {
        for (FileNode* node : nodes) {
            leaveNode(*node);
            protectedContents_.forget(*node);
            node->removeFromParent();
        }
    }
    if (nodes.empty()) {
        refreshVolumes();
        return;
    }
    const RemovedNodes removed(nodes);
    // No screen may go on describing an item that is gone.
    if (hovered_ != nullptr && removed.covers(*hovered_)) {
        setHovered(nullptr);
    }
    if (selected_ != nullptr && removed.covers(*selected_)) {
        setSelected(nullptr);
    }
    NodeList largest = largestFiles_;
    pruneRemoved(largest, removed);
    setLargestFiles(std::move(largest));
    NodeList results = searchResults_;
    pruneRemoved(results, removed);
    setSearchResults(std::move(results));
    tray_.prune(removed);
    emit trayChanged();
    setDuplicateGroups(prunedGroups(duplicateGroups_, removed));
    if (FileNode* top = root()) {
        setSuggestions(offerableSuggestions(findSuggestions(*top, env_.clock(), *env_.mapping),
                                            *env_.mapping, *env_.appNames));
        setOverview(buildOverview(*top, *env_.mapping, *env_.appNames));
    }
    rebuildSegments();
    refreshVolumes();
}

}  // namespace velmora
