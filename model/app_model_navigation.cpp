// AppModel: navigation, the name search and the duplicate search.
#include <atomic>

#include "engine/analyses/duplicate_finder.hpp"
#include "model/app_model.hpp"
#include "model/node_lookup.hpp"

namespace velmora {

namespace {

// A package counts as a file here: it is selected, never entered.
bool isFolder(const FileNode& node) {
    return node.isDirectory() && !node.isPackage();
}

}  // namespace

void AppModel::activate(FileNode& node) {
    if (!isFolder(node)) {
        setSelected(&node);
        return;
    }
    setTool(Tool::map);
    setFocus(&node);
    setSelected(nullptr);
}

void AppModel::showInMap(FileNode& node) {
    setTool(Tool::map);
    if (isFolder(node)) {
        setFocus(&node);
        setSelected(nullptr);
        return;
    }
    setFocus(node.parent() != nullptr ? node.parent() : focus_);
    setSelected(&node);
}

void AppModel::zoomOut() {
    if (focus_ != nullptr && focus_->parent() != nullptr) {
        setFocus(focus_->parent());
    }
}

FileNode* AppModel::nodeForURL(std::string_view path) const {
    return nodeAtPath(root(), path);
}

void AppModel::runSearch() {
    const std::optional<TaskHandle> task = search_.run(
        searchText_.toStdString(), tree_,
        [this](std::vector<FileNode*> results) { setSearchResults(std::move(results)); });
    if (task) {
        setSearchTask(task);
    } else {
        setSearchResults({});
    }
}

void AppModel::startDuplicateSearch() {
    if (root() == nullptr) {
        return;
    }
    cancelDuplicates();
    // Written by the search's thread only, read once its groups are handed over.
    auto leftOut = std::make_shared<std::atomic<std::int64_t>>(0);
    DuplicateSearch::Finder finder = [mapping = env_.mapping, names = env_.appNames, leftOut](
                                         const FileNode& root, const CancellationFlag& flag,
                                         const DuplicateProgress& progress) {
        return findDuplicates(root, flag, progress, [&](const FileNode& file) {
            const bool isProtected = Insight::classify(file, *mapping, *names).isProtected();
            if (isProtected) {
                leftOut->fetch_add(1, std::memory_order_relaxed);
            }
            return isProtected;
        });
    };
    DuplicateSearch::Handlers handlers{
        [this](double fraction) { reportDuplicateProgress(fraction); },
        [this, leftOut](std::vector<DuplicateGroup> groups) {
            setDuplicateGroups(std::move(groups));
            setDuplicateState(DuplicateState::finished(leftOut->load(std::memory_order_relaxed)));
        }};
    const std::optional<TaskHandle> task =
        duplicates_.start(tree_, std::move(finder), std::move(handlers));
    setDuplicateCancel(duplicates_.flag());
    setDuplicateState(DuplicateState::running(0));
    setDuplicateTask(task);
}

void AppModel::reportDuplicateProgress(double fraction) {
    // Reports reach here only from the current search (see `DuplicateSearch`), and move the bar
    // only while it runs.
    if (duplicateState_.isRunning()) {
        setDuplicateState(DuplicateState::running(fraction));
    }
}

}  // namespace velmora
