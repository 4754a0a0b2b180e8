/*
 * Carries a query through three stages that share one task handle: a pause on the scheduler, a
 * tree search in the background, and a posted call that publishes the results. The handle is
 * checked after the pause and again before publishing, so a superseded search drops out at either
 * point and still finishes its task.
 */
#include "model/debounced_search.hpp"

#include "engine/tree/name_search.hpp"

namespace velmora {

std::string_view DebouncedSearch::trimmedQuery(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    // A first match means a last one exists too. For "  ab " the positions are 2 and 3, so the
    // length is 2.
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::optional<TaskHandle> DebouncedSearch::run(std::string_view text,
                                               std::shared_ptr<ScanTree> tree, Publish publish) {
    cancel();
    const std::string_view query = trimmedQuery(text);
    if (!tree || tree->root() == nullptr || query.empty()) {
        return std::nullopt;
    }
    current_ = TaskHandle();
    // The trimmed query is only a view into the caller's text, so the delayed call takes a copy.
    // It also holds its own task handle, since a later run replaces current_.
    scheduler_.after(pause_, [this, task = *current_, query = std::string(query),
                              tree = std::move(tree), publish = std::move(publish)]() mutable {
        if (task.isCancelled()) {
            task.finish();
        } else {
            search(task, std::move(query), std::move(tree), std::move(publish));
        }
    });
    return current_;
}

void DebouncedSearch::cancel() {
    if (current_) {
        current_->cancel();
    }
}

void DebouncedSearch::search(const TaskHandle& task, std::string query,
                             std::shared_ptr<ScanTree> tree, Publish publish) {
    // Paired with the leave in the posted call, which comes before the cancel check so that a
    // dropped search is also counted out.
    readers_.enter();
    // The background part reads nothing of this object: `this` is used only in what it posts,
    // which runs on the main thread while the scheduler lives.
    scheduler_.inBackground([this, post = scheduler_.poster(), limit = limit_, task,
                             query = std::move(query), tree = std::move(tree),
                             publish = std::move(publish)]() mutable {
        std::vector<FileNode*> results = searchTree(query, tree->root(), limit);
        post([this, task, results = std::move(results), publish = std::move(publish)]() mutable {
            readers_.leave();
            if (!task.isCancelled()) {
                publish(std::move(results));
            }
            task.finish();
        });
    });
}

}  // namespace velmora
