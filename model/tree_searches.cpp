/*
 * Runs the name search and the duplicate search over the scanned tree and publishes their text,
 * results, state and tasks through signals. Both searches share `readers_`, which lets `whenIdle`
 * hold back a change of the tree until neither reads it any more. Starting a duplicate search
 * first cancels the previous one, and its progress and groups come back through handlers that
 * update the state here.
 */
#include "model/tree_searches.hpp"

#include <atomic>
#include <string>

#include "engine/analyses/duplicate_finder.hpp"
#include "engine/classifier/insight.hpp"
#include "model/removed_nodes.hpp"
#include "model/store_on_change.hpp"

namespace velmora {

using detail::storeOnChange;

TreeSearches::TreeSearches(const ModelEnvironment& environment, TaskScheduler& scheduler,
                           QObject* parent)
    : QObject(parent),
      env_(environment),
      search_(scheduler, readers_, environment.searchDelay),
      duplicates_(scheduler, readers_) {}

TreeSearches::~TreeSearches() {
    // The flag is shared with the search, so raising it here can still reach work that goes on
    // after this object is gone.
    if (duplicateCancel_) {
        duplicateCancel_->cancel();
    }
}

void TreeSearches::setSearchText(const QString& value) {
    if (storeOnChange(searchText_, value)) {
        emit searchTextChanged();
    }
}
void TreeSearches::setSearchResults(NodeList value) {
    searchResults_ = std::move(value);
    emit searchResultsChanged();
}
void TreeSearches::setSearchTask(OptionalTask value) {
    // Two handles are equal only when they are the same task, so a newly started task is announced
    // even if it searches for the same text.
    if (storeOnChange(searchTask_, std::move(value))) {
        emit searchTaskChanged();
    }
}
void TreeSearches::setDuplicateState(DuplicateState value) {
    duplicateState_ = value;
    emit duplicateStateChanged();
}
void TreeSearches::setDuplicateGroups(DuplicateGroups value) {
    duplicateGroups_ = std::move(value);
    emit duplicateGroupsChanged();
}
void TreeSearches::setDuplicateCancel(SharedFlag value) {
    duplicateCancel_ = std::move(value);
    emit duplicateCancelChanged();
}
void TreeSearches::setDuplicateTask(OptionalTask value) {
    if (storeOnChange(duplicateTask_, std::move(value))) {
        emit duplicateTaskChanged();
    }
}

void TreeSearches::runSearch(std::shared_ptr<ScanTree> tree) {
    const std::optional<TaskHandle> task = search_.run(
        searchText_.toStdString(), std::move(tree),
        [this](std::vector<FileNode*> results) { setSearchResults(std::move(results)); });
    // No task means that no search was started, so the results are emptied at once instead of
    // keeping those of an earlier text.
    if (task) {
        setSearchTask(task);
    } else {
        setSearchResults({});
    }
}

void TreeSearches::cancelNameSearch() {
    search_.cancel();
}

void TreeSearches::startDuplicateSearch(std::shared_ptr<ScanTree> tree) {
    // Returns before the cancel below, so a call without a tree leaves a running search and its
    // state untouched.
    if (tree == nullptr || tree->root() == nullptr) {
        return;
    }
    cancelDuplicates();
    // Written by the search's thread only, read once its groups are handed over.
    auto leftOut = std::make_shared<std::atomic<std::int64_t>>(0);
    // Runs off the main thread, so it captures the mapping, the names and the counter but not
    // `this`; members of this object are touched only in the handlers.
    DuplicateSearch::Finder finder = [mapping = env_.mapping, names = env_.appNames, leftOut](
                                         const FileNode& root, const CancellationFlag& flag,
                                         const DuplicateProgress& progress) {
        return findDuplicates(root, flag, progress, [&](const FileNode& file) {
            const bool isProtected = Insight::classify(file, *mapping, *names).isProtected();
            if (isProtected) {
                // Counts each file that the predicate leaves out as protected; the total becomes
                // the figure in the finished state.
                leftOut->fetch_add(1, std::memory_order_relaxed);
            }
            return isProtected;
        });
    };
    DuplicateSearch::Handlers handlers{
        [this](double fraction) { reportDuplicateProgress(fraction); },
        [this, leftOut](std::vector<DuplicateGroup> groups) {
            // The groups are set before the state, so whoever reacts to the finished state already
            // finds them in place.
            setDuplicateGroups(std::move(groups));
            setDuplicateState(DuplicateState::finished(leftOut->load(std::memory_order_relaxed)));
        }};
    const std::optional<TaskHandle> task =
        duplicates_.start(std::move(tree), std::move(finder), std::move(handlers));
    // Taken after `start`, so that it is the flag of the new search; `cancelDuplicates` and the
    // destructor raise this copy.
    setDuplicateCancel(duplicates_.flag());
    setDuplicateState(DuplicateState::running(0));
    setDuplicateTask(task);
}

void TreeSearches::reportDuplicateProgress(double fraction) {
    // Reports reach here only from the current search (see `DuplicateSearch`), and move the bar
    // only while it runs.
    if (duplicateState_.isRunning()) {
        setDuplicateState(DuplicateState::running(fraction));
    }
}

void TreeSearches::cancelDuplicates() {
    duplicates_.cancel();
    if (duplicateCancel_) {
        duplicateCancel_->cancel();
    }
    setDuplicateCancel(nullptr);
    // Only a running search falls back to not started; a finished one keeps its state, and the
    // groups found so far stay in either case.
    if (duplicateState_.isRunning()) {
        setDuplicateState(DuplicateState::notStarted());
    }
}

void TreeSearches::releaseTree() {
    // The results are raw node pointers, so they have to be dropped before the tree that owns the
    // nodes goes.
    setSearchResults({});
    setDuplicateGroups({});
}

void TreeSearches::clear() {
    setSearchText(QString());
    setDuplicateState(DuplicateState::notStarted());
}

void TreeSearches::prune(const RemovedNodes& removed) {
    // Works on a copy, so the stored list changes in one step through the setter, which also
    // announces it.
    NodeList results = searchResults_;
    pruneRemoved(results, removed);
    setSearchResults(std::move(results));
    setDuplicateGroups(prunedGroups(duplicateGroups_, removed));
}

void TreeSearches::whenIdle(std::function<void()> change) {
    // Everything is cancelled before the wait, so that `change` isn't held up by searches nobody
    // needs. With no reader busy, `change` runs before this method returns; otherwise it runs when
    // the last reader leaves.
    cancelDuplicates();
    search_.cancel();
    if (searchTask_) {
        searchTask_->cancel();
    }
    readers_.whenIdle(std::move(change));
}

}  // namespace velmora
