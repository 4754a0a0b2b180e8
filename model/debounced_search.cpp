#include "model/debounced_search.hpp"

#include "engine/name_search.hpp"

namespace velmora {

std::string_view DebouncedSearch::trimmedQuery(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool DebouncedSearch::run(std::string_view text, std::shared_ptr<ScanTree> tree, Publish publish) {
    const std::uint64_t generation = ++generation_;
    const std::string_view query = trimmedQuery(text);
    if (!tree || tree->root() == nullptr || query.empty()) {
        return false;
    }
    scheduler_.after(pause_, [this, generation, query = std::string(query), tree = std::move(tree),
                              publish = std::move(publish)]() mutable {
        if (generation == generation_) {
            search(generation, std::move(query), std::move(tree), std::move(publish));
        }
    });
    return true;
}

void DebouncedSearch::search(std::uint64_t generation, std::string query,
                             std::shared_ptr<ScanTree> tree, Publish publish) {
    readers_.enter();
    // The background part reads nothing of this object: `this` is used only in what it posts,
    // which runs on the main thread while the scheduler lives.
    scheduler_.inBackground([this, post = scheduler_.poster(), limit = limit_, generation,
                             query = std::move(query), tree = std::move(tree),
                             publish = std::move(publish)]() mutable {
        std::vector<FileNode*> results = searchTree(query, tree->root(), limit);
        post([this, generation, results = std::move(results),
              publish = std::move(publish)]() mutable {
            readers_.leave();
            if (generation == generation_) {
                publish(std::move(results));
            }
        });
    });
}

}  // namespace velmora
