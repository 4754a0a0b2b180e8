#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/analyses/duplicate_group.hpp"
#include "engine/tree/file_node.hpp"
#include "engine/tree/scan_tree.hpp"
#include "model/app_model_types.hpp"
#include "model/debounced_search.hpp"
#include "model/duplicate_search.hpp"
#include "model/model_environment.hpp"
#include "model/task_handle.hpp"
#include "model/task_scheduler.hpp"
#include "model/tree_readers.hpp"
#include "platform/cancellation_flag.hpp"

namespace velmora {

class RemovedNodes;

// The application model's two searches of the scanned tree: the name search behind the search
// field and the duplicate search, with their texts, results, tasks and states, and the count of
// the background work reading the tree (`TreeReaders`), so a change of the tree can wait for
// them. `AppModel` owns one and passes its signals on under the same names. Main thread only.
//
// `searchText` and the tasks announce only a change; the results, `duplicateState` and
// `duplicateCancel` every write.
class TreeSearches : public QObject {
    Q_OBJECT

  public:
    using NodeList = std::vector<FileNode*>;
    using DuplicateState = AppModelTypes::DuplicateState;
    using DuplicateGroups = std::vector<DuplicateGroup>;
    using OptionalTask = std::optional<TaskHandle>;
    using SharedFlag = std::shared_ptr<CancellationFlag>;

    // `environment` (its path mapping and application names, and the search's pause) and
    // `scheduler` must outlive the searches.
    TreeSearches(const ModelEnvironment& environment, TaskScheduler& scheduler,
                 QObject* parent = nullptr);
    // A duplicate search still running stops early instead of holding up the quit.
    ~TreeSearches() override;
    TreeSearches(const TreeSearches&) = delete;
    TreeSearches& operator=(const TreeSearches&) = delete;

    // The search field's text; `runSearch` searches for it.
    const QString& searchText() const { return searchText_; }
    void setSearchText(const QString& value);
    const NodeList& searchResults() const { return searchResults_; }
    const OptionalTask& searchTask() const { return searchTask_; }
    const DuplicateState& duplicateState() const { return duplicateState_; }
    const DuplicateGroups& duplicateGroups() const { return duplicateGroups_; }
    const SharedFlag& duplicateCancel() const { return duplicateCancel_; }
    const OptionalTask& duplicateTask() const { return duplicateTask_; }

    // Searches `tree` for `searchText` after a pause in typing; blank text or no tree clears the
    // results at once. A later call or `cancelNameSearch` drops this search's result.
    void runSearch(std::shared_ptr<ScanTree> tree);
    // The name search publishes nothing of what it found so far.
    void cancelNameSearch();
    // Searches `tree` for duplicate files in the background, replacing a running search;
    // nothing without a tree.
    void startDuplicateSearch(std::shared_ptr<ScanTree> tree);
    // Stops a running duplicate search; its result is dropped.
    void cancelDuplicates();
    // Cancels both searches and runs `change` once no search reads the tree (at once when none
    // does).
    void whenIdle(std::function<void()> change);

    // Before the tree goes: no results and no duplicate groups.
    void releaseTree();
    // Before a new scan, besides `releaseTree`: no search text, no duplicate search.
    void clear();
    // After nodes left the tree: the results and the groups without them.
    void prune(const RemovedNodes& removed);

  signals:
    void searchTextChanged();
    void searchResultsChanged();
    void searchTaskChanged();
    void duplicateStateChanged();
    void duplicateGroupsChanged();
    void duplicateCancelChanged();
    void duplicateTaskChanged();

  private:
    // Tests put results in place without running a search.
    friend struct ModelStates;

    void setSearchResults(NodeList value);
    void setSearchTask(OptionalTask value);
    void setDuplicateState(DuplicateState value);
    void setDuplicateGroups(DuplicateGroups value);
    void setDuplicateCancel(SharedFlag value);
    void setDuplicateTask(OptionalTask value);
    void reportDuplicateProgress(double fraction);

    const ModelEnvironment& env_;
    QString searchText_;
    NodeList searchResults_;
    OptionalTask searchTask_;
    DuplicateState duplicateState_;
    DuplicateGroups duplicateGroups_;
    SharedFlag duplicateCancel_;
    OptionalTask duplicateTask_;

    TreeReaders readers_;
    DebouncedSearch search_;
    DuplicateSearch duplicates_;
};

}  // namespace velmora
