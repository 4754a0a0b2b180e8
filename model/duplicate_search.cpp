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
    scheduler_.inBackground([this, generation, flag = flag_, tree = std::move(tree),
                             finder = std::move(finder), shared]() {
        const DuplicateProgress progress = [this, generation, shared](double fraction) {
            scheduler_.onMainThread([this, generation, shared, fraction] {
                if (generation == generation_ && flag_ && shared->progress) {
                    shared->progress(fraction);
                }
            });
        };
        std::vector<DuplicateGroup> groups = finder(*tree->root(), *flag, progress);
        scheduler_.onMainThread([this, flag, shared, groups = std::move(groups)]() mutable {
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
