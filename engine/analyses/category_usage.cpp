#include "engine/analyses/category_usage.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

#include "engine/classifier/app_name_cache.hpp"
#include "engine/classifier/walk_classifier.hpp"
#include "engine/tree/tree_walk.hpp"
#include "platform/path_mapping.hpp"
#include "platform/saturating_math.hpp"

namespace velmora {
namespace {

using Item = CategoryUsage::Item;

// Larger first; on equal sizes the item met first stays first.
bool ranksBefore(const FileNode* a, const FileNode* b) {
    return a->size() > b->size();
}

// What the overview keeps of one category while the walk runs. Only the items that can still be
// listed are kept, so a tree of a million files never holds a million insights.
struct Accumulator {
    std::int64_t bytes = 0;
    std::array<std::int64_t, allVerdicts.size()> verdictBytes{};
    std::array<bool, allVerdicts.size()> verdictSeen{};
    std::optional<Item> largest;
    // The largest items that may be listed after the first, in listing order.
    std::vector<Item> listable;

    void count(FileNode* node, Insight insight) {
        bytes = saturatingAdd(bytes, node->size());
        const auto verdict = static_cast<std::size_t>(rawValue(insight.verdict));
        verdictBytes[verdict] = saturatingAdd(verdictBytes[verdict], node->size());
        verdictSeen[verdict] = true;

        const bool isListable =
            node->size() > CategoryUsage::smallestListedBytes && node->name() != ".DS_Store";
        const bool isLargest = !largest || ranksBefore(node, largest->node);
        if (isListable && (listable.size() < CategoryUsage::maximumItems ||
                           ranksBefore(node, listable.back().node))) {
            const auto at = std::upper_bound(
                listable.begin(), listable.end(), node,
                [](const FileNode* n, const Item& item) { return ranksBefore(n, item.node); });
            if (isLargest) {
                largest = Item{node, insight};
            }
            listable.insert(at, Item{node, std::move(insight)});
            if (listable.size() > CategoryUsage::maximumItems) {
                listable.pop_back();
            }
        } else if (isLargest) {
            largest = Item{node, std::move(insight)};
        }
    }

    CategoryUsage finish(StorageCategory category) && {
        CategoryUsage usage;
        usage.category = category;
        usage.bytes = bytes;
        for (const auto verdict : allVerdicts) {
            const auto index = static_cast<std::size_t>(rawValue(verdict));
            if (verdictSeen[index]) {
                usage.bytesByVerdict[verdict] = verdictBytes[index];
            }
        }
        // The largest is listed whatever it is; when it is listable it also heads `listable`.
        usage.items.push_back(std::move(*largest));
        for (auto& item : listable) {
            if (usage.items.size() == CategoryUsage::maximumItems) {
                break;
            }
            if (item.node != usage.items.front().node) {
                usage.items.push_back(std::move(item));
            }
        }
        return usage;
    }
};

using Accumulators = std::array<std::optional<Accumulator>, storageCategoryCount>;

void count(Accumulators& accumulators, FileNode* node, Insight insight) {
    if (node->size() <= 0) {
        return;
    }
    auto& entry = accumulators[static_cast<std::size_t>(rawValue(insight.category))];
    if (!entry) {
        entry.emplace();
    }
    entry->count(node, std::move(insight));
}

}  // namespace

std::vector<CategoryUsage> buildOverview(FileNode& root, const PathMapping& mapping,
                                         AppNameCache& names, ProtectedContents* protectedItems) {
    WalkClassifier classifier(root, mapping, names);
    Accumulators accumulators;
    if (root.children().empty()) {
        count(accumulators, &root, classifier.classifyRoot());
    }
    TreeWalk walk(root);
    while (FileNode* node = walk.next()) {
        // A folder above a place the mapping moves never covers its contents, so the walk goes
        // on to the place (the home's trash under a hidden folder).
        Insight insight = classifier.classify(*node, walk.depth());
        // The walk enters every folder whose answer stops at itself, protected ones too: what
        // they hold that is protected on its own names the reason better (the keyrings, not
        // the data folder).
        if (protectedItems != nullptr && insight.isProtected()) {
            protectedItems->addProtected(*node, insight.category);
        }
        if (insight.coversContents || !node->isDirectory() || node->isPackage() ||
            node->children().empty()) {
            count(accumulators, node, std::move(insight));
            walk.skipChildren();
        }
    }

    std::vector<CategoryUsage> rows;
    for (const auto category : allStorageCategories) {
        auto& entry = accumulators[static_cast<std::size_t>(rawValue(category))];
        if (entry) {
            rows.push_back(std::move(*entry).finish(category));
        }
    }
    std::stable_sort(rows.begin(), rows.end(), [](const CategoryUsage& a, const CategoryUsage& b) {
        return a.bytes > b.bytes;
    });
    return rows;
}

}  // namespace velmora
