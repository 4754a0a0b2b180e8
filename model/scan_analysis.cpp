/*
 * Turns a scanned tree into the lists and figures shown to the user. `analyzeScan` drives the
 * work: it fills the history record first, then finds the largest files, suggestions and overview,
 * and last compares that record with the baseline. The results hold pointers to the tree's nodes,
 * not copies. The smaller helpers keep no state.
 */
#include "model/scan_analysis.hpp"

#include <algorithm>

#include "engine/classifier/insight.hpp"
#include "engine/tree/siblings_first_walk.hpp"
#include "platform/saturating_math.hpp"

namespace velmora {

std::vector<FileNode*> largestFiles(const FileNode& root, std::size_t limit) {
    std::vector<FileNode*> result;
    if (limit == 0) {
        return result;
    }
    // One slot more than `limit`, because a new entry goes in before the smallest is dropped.
    result.reserve(limit + 1);
    SiblingsFirstWalk walk(root);
    while (FileNode* child = walk.next()) {
        if (child->isDirectory() && !child->isPackage()) {
            continue;
        }
        walk.skipChildren();
        const std::int64_t size = child->size();
        // With a limit of 2 and sizes 9 and 5 held, another 5 is skipped, while a 7 lands between
        // them and pushes the 5 out.
        if (result.size() == limit && result.back()->size() >= size) {
            continue;
        }
        // Before the first strictly smaller node, so equal sizes keep the order met.
        const auto place = std::upper_bound(
            result.begin(), result.end(), size,
            [](std::int64_t value, const FileNode* node) { return value > node->size(); });
        result.insert(place, child);
        if (result.size() > limit) {
            result.pop_back();
        }
    }
    return result;
}

std::vector<Suggestion> offerableSuggestions(std::vector<Suggestion> suggestions,
                                             const PathMapping& mapping, AppNameCache& names) {
    for (Suggestion& suggestion : suggestions) {
        if (suggestion.actionable) {
            std::erase_if(suggestion.nodes, [&](const FileNode* node) {
                return Insight::classify(*node, mapping, names).isProtected();
            });
        }
    }
    // This also drops a suggestion that arrived without nodes, actionable or not.
    std::erase_if(suggestions,
                  [](const Suggestion& suggestion) { return suggestion.nodes.empty(); });
    return suggestions;
}

bool isWithinFolder(std::string_view path, std::string_view folder) {
    if (folder.empty() || !path.starts_with(folder)) {
        return false;
    }
    // The prefix must end at a component boundary: "/a/bc" starts with "/a/b" but is not inside
    // it. The length is compared first, so the index stays in range.
    return path.size() == folder.size() || folder == "/" || path[folder.size()] == '/';
}

std::int64_t hiddenBytes(std::optional<std::int64_t> usedBytes, std::int64_t treeTotal) {
    if (!usedBytes) {
        return 0;
    }
    // With 100 bytes used and a tree total of 120, the difference of -20 becomes 0.
    return std::max<std::int64_t>(saturatingSubtract(*usedBytes, treeTotal), 0);
}

ScanAnalysis analyzeScan(FileNode& root, const std::string& target,
                         const std::optional<ScanRecord>& baseline,
                         const ScanAnalysisContext& context) {
    ScanAnalysis analysis;
    analysis.record.date = context.now;
    analysis.record.total = root.size();
    collectFolderSizes(root, "", 1, analysis.record.sizes);
    analysis.largestFiles = largestFiles(root);
    analysis.suggestions = offerableSuggestions(findSuggestions(root, context.now, context.mapping),
                                                context.mapping, context.appNames);
    // The same call also fills `protectedContents`.
    analysis.overview =
        buildOverview(root, context.mapping, context.appNames, &analysis.protectedContents);
    analysis.usedBytes = VolumeUsage::usedBytes(target, context.mounted);
    analysis.systemVolumes = VolumeUsage::systemVolumes(target, context.mounted, context.home);
    if (baseline) {
        analysis.changes = computeChanges(
            *baseline, withSizesFromTree(*baseline, analysis.record, root), significantChangeBytes);
    }
    return analysis;
}

}  // namespace velmora
