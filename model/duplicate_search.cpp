#include "model/duplicate_search.hpp"

namespace velmora {

void DuplicateSearch::start(std::shared_ptr<ScanTree> tree, Finder finder, Handlers handlers) {
    if (!tree || tree->root() == nullptr) {
        return;
    }
    cancel();
    flag_ = std::make_shared<CancellationFlag>();
    const std::uint64_t generation = ++generation_;
    auto shared = std::make_shared<Handlers>(std::move(handlers));
    readers_.enter();
    // The background part reads nothing of this object: `this` is used only in what it posts,
    // which runs on the main thread while the scheduler lives. A report is handed on while its
    // search is the current one and not cancelled.
    scheduler_.inBackground([this, post = scheduler_.poster(), generation, flag = flag_,
                             tree = std::move(tree), finder = std::move(finder), shared]() {
        const DuplicateProgress progress = [this, post, generation, flag, shared](double fraction) {
            post([this, generation, flag, shared, fraction] {
                if (generation == generation_ && !flag->isCancelled() && shared->progress) {
                    shared->progress(fraction);
                }
            });
        };
        std::vector<DuplicateGroup> groups = finder(*tree->root(), *flag, progress);
        post([this, flag, shared, groups = std::move(groups)]() mutable {
            readers_.leave();
            if (!flag->isCancelled() && shared->finished) {
                shared->finished(std::move(groups));
            }
        });
    });
}

void DuplicateSearch::cancel() {
    if (flag_) {
        flag_->cancel();
        flag_.reset();
    }
}

}  // namespace velmora
