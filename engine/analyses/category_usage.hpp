#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "engine/analyses/protected_contents.hpp"
#include "engine/classifier/insight.hpp"
#include "engine/classifier/storage_category.hpp"
#include "engine/tree/file_node.hpp"

namespace velmora {

class AppNameCache;
class PathMapping;

// One row of the category overview: the bytes a storage category holds in a tree, split by
// verdict, and a few of its largest items with what the classifier said of each. Identified by
// the category's raw value. The nodes belong to the tree the row was built from.
struct CategoryUsage {
    struct Item {
        FileNode* node;
        Insight insight;
    };

    // At most this many items are listed.
    static constexpr std::size_t maximumItems = 6;
    // After the largest, only items larger than this are listed.
    static constexpr std::int64_t smallestListedBytes = 999'999;

    StorageCategory category = StorageCategory::other;
    std::int64_t bytes = 0;  // every counted node, listed or not
    // The same bytes by the verdict of each counted node; a verdict no node had is absent.
    std::map<Insight::Verdict, std::int64_t> bytesByVerdict;
    // Larger first (ties in the order the walk met them): the largest counted node, then those
    // larger than `smallestListedBytes` that are not ".DS_Store".
    std::vector<Item> items;

    int id() const { return rawValue(category); }
};

// Groups the tree under `root` into storage categories, larger `bytes` first (rows of equal bytes
// in category order). Walks from the root and classifies each node it reaches under its mapped
// path; a node whose insight covers its contents, a file, a package and a folder without children
// are counted whole, any other folder is looked into and never counted itself. A root without
// children is counted itself. Nodes of size 0 or less are not counted. Application names come
// from `names`. Reads the tree only, without recursion; any thread, while the tree is not changed.
// With `protectedItems`, every protected item the walk reaches is recorded there too, so the
// folders that hold one are known without classifying the tree a second time.
std::vector<CategoryUsage> buildOverview(FileNode& root, const PathMapping& mapping,
                                         AppNameCache& names,
                                         ProtectedContents* protectedItems = nullptr);

}  // namespace velmora
