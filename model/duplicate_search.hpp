#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/analyses/duplicate_finder.hpp"
#include "engine/analyses/duplicate_group.hpp"
#include "engine/tree/scan_tree.hpp"
#include "model/task_handle.hpp"
#include "model/task_scheduler.hpp"
#include "model/tree_readers.hpp"
#include "platform/cancellation_flag.hpp"

namespace velmora {

// Runs the duplicate finder in the background, one search at a time. Each search has its own
// task and cancellation flag, and its progress reports carry them: a report of a search that
// was cancelled or replaced never reaches the newer one's handler, and its groups are handed
// over only while both are unset. While the finder runs it counts among the tree's
// readers. Main thread only, except the finder itself.
class DuplicateSearch {
  public:
    // The search proper; the program's runs `findDuplicates` with its path mapping.
    using Finder = std::function<std::vector<DuplicateGroup>(
        const FileNode& root, const CancellationFlag& flag, const DuplicateProgress& progress)>;

    struct Handlers {
        std::function<void(double fraction)> progress;  // the current search's reports only
        std::function<void(std::vector<DuplicateGroup> groups)> finished;  // flag still unset
    };

    DuplicateSearch(TaskScheduler& scheduler, TreeReaders& readers)
        : scheduler_(scheduler), readers_(readers) {}

    // Cancels the search before and starts one over `tree`; its task finishes once the groups
    // were handed over or dropped. Nothing without a tree.
    std::optional<TaskHandle> start(std::shared_ptr<ScanTree> tree, Finder finder,
                                    Handlers handlers);

    // Cancels the last search's task, sets its flag and forgets the flag.
    void cancel();

    // The running search's flag; null when none runs or it was cancelled.
    const std::shared_ptr<CancellationFlag>& flag() const { return flag_; }

  private:
    TaskScheduler& scheduler_;
    TreeReaders& readers_;
    std::shared_ptr<CancellationFlag> flag_;
    std::optional<TaskHandle> task_;
};

}  // namespace velmora
