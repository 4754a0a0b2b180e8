#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/tree/file_node.hpp"
#include "engine/tree/scan_tree.hpp"
#include "model/task_handle.hpp"
#include "model/task_scheduler.hpp"
#include "model/tree_readers.hpp"

namespace velmora {

// The name search behind the search field. Each `run` supersedes the one before: it waits for a
// pause in typing, then searches in the background, and publishes only while no later `run` or
// `cancel` came. A search already running in the background is not stopped (it cannot be), its
// result is only dropped; while it runs it counts among the tree's readers. Main thread only.
class DebouncedSearch {
  public:
    using Publish = std::function<void(std::vector<FileNode*> results)>;

    static constexpr std::chrono::milliseconds defaultPause{180};
    static constexpr std::size_t defaultLimit = 300;

    DebouncedSearch(TaskScheduler& scheduler, TreeReaders& readers,
                    std::chrono::milliseconds pause = defaultPause,
                    std::size_t limit = defaultLimit)
        : scheduler_(scheduler), readers_(readers), pause_(pause), limit_(limit) {}

    // Starts the search for `text` with spaces and tabs trimmed at both ends (line breaks are
    // kept) and hands out its task, which finishes once the search published or dropped its
    // result. Nothing, and nothing started, without a tree or for an empty query: the caller
    // then shows an empty result at once. The last search is cancelled either way.
    std::optional<TaskHandle> run(std::string_view text, std::shared_ptr<ScanTree> tree,
                                  Publish publish);

    // The last search publishes nothing.
    void cancel();

    // The query `run` searches for.
    static std::string_view trimmedQuery(std::string_view text);

  private:
    void search(const TaskHandle& task, std::string query, std::shared_ptr<ScanTree> tree,
                Publish publish);

    TaskScheduler& scheduler_;
    TreeReaders& readers_;
    std::chrono::milliseconds pause_;
    std::size_t limit_;
    std::optional<TaskHandle> current_;
};

}  // namespace velmora
