#include "model/duplicate_search.hpp"

namespace velmora {

std::optional<TaskHandle> DuplicateSearch::start(std::shared_ptr<ScanTree> tree, Finder finder,
                                                 Handlers handlers) {
    if (!tree || tree->root() == nullptr) {
        return std::nullopt;
    }
    cancel();
    flag_ = std::make_shared<CancellationFlag>();
    task_ = TaskHandle();
    auto shared = std::make_shared<Handlers>(std::move(handlers));
    readers_.enter();
    // The background part reads nothing of this object: `this` is used only in what it posts,
    // which runs on the main thread while the scheduler lives. A report is handed on while its
    // search is the current one and not cancelled.
    scheduler_.inBackground([this, post = scheduler_.poster(), task = *task_, flag = flag_,
                             tree = std::move(tree), finder = std::move(finder), shared]() {
        const DuplicateProgress progress = [post, task, flag, shared](double fraction) {
            post([task, flag, shared, fraction] {
                if (!task.isCancelled() && !flag->isCancelled() && shared->progress) {
                    shared->progress(fraction);
                }
            });
        };
        std::vector<DuplicateGroup> groups = finder(*tree->root(), *flag, progress);
        post([this, task, flag, shared, groups = std::move(groups)]() mutable {
            readers_.leave();
            if (!task.isCancelled() && !flag->isCancelled() && shared->finished) {
                shared->finished(std::move(groups));
            }
            task.finish();
        });
    });
    return task_;
}

void DuplicateSearch::cancel() {
    if (task_) {
        task_->cancel();
    }
    if (flag_) {
        flag_->cancel();
        flag_.reset();
    }
}

}  // namespace velmora
