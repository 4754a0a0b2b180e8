/*
 * Works out the texts, path, chips and widths that the map's frame shows, from its arguments
 * alone. A missing tree or volume gives an empty or default result, not an error.
 * `filterAfterClick` and `legendChips` form a loop through the caller: the filter returned by the
 * first is what the second uses to mark the chips.
 */
#include "map/map_header_presenter.hpp"

#include <algorithm>

#include "kit/display_text.hpp"
#include "map/map_text.hpp"

namespace velmora {

QString mapTitle(const FileNode* root) {
    return root != nullptr ? displayLine(root->name()) : QStringLiteral("Velmora");
}

QString mapSubtitle(const FileNode* root, std::int64_t files, double seconds,
                    const QLocale& locale) {
    if (root == nullptr) {
        return {};
    }
    // One fraction digit would read "0.0 s" for a scan that did take time.
    if (seconds < 0.05) {
        // A scan of 0.04 s reads "in under 0.1 s"; from 0.05 on, rounding to one digit gives at
        // least 0.1.
        return uiPlural(files, "%2 · %1 file in under %3 s", "%2 · %1 files in under %3 s",
                        {nodeSizeText(*root), locale.toString(0.1, 'f', 1)}, locale);
    }
    return uiPlural(files, "%2 · %1 file in %3 s", "%2 · %1 files in %3 s",
                    {nodeSizeText(*root), locale.toString(seconds, 'f', 1)}, locale);
}

bool canGoBack(const FileNode* focus) {
    return focus != nullptr && focus->parent() != nullptr;
}

std::vector<Crumb> breadcrumbs(FileNode* focus) {
    std::vector<Crumb> path;
    // Climbs from the focus to the root, so the crumbs come out backwards and are reversed
    // afterwards. A focus that is itself the root gives one crumb that is both root and current.
    for (FileNode* node = focus; node != nullptr; node = node->parent()) {
        path.push_back(Crumb{node, menuSafe(displayLine(node->name())), false, node == focus});
    }
    std::reverse(path.begin(), path.end());
    if (!path.empty()) {
        path.front().isRoot = true;
    }
    return path;
}

std::optional<double> volumeShare(std::int64_t focusBytes,
                                  const std::optional<VolumeInfo>& volume) {
    if (!volume || volume->total < 1) {
        return std::nullopt;
    }
    return static_cast<double>(focusBytes) / static_cast<double>(volume->total);
}

// With a width of 500, a size of 80, a chip of 136 and a minimum of 100, the name gets 500 - 90 -
// 44 - 136 = 230 beside the chip. At 360 only 90 would be left, so the chip goes below and the
// name may use up to 270.
MapHeaderFit mapHeaderFit(double width, const MapHeaderMeasures& measures) {
    const double title = measures.size + mapHeaderTitleSpacing;
    const double besideChip = width - title - mapHeaderChipGap - measures.chip;
    MapHeaderFit fit;
    // A name shorter than the minimum needs just its own width, hence the smaller of the two.
    // Without a chip there is nothing to move.
    if (measures.chip > 0 && besideChip < std::min(measures.name, measures.nameMinimum)) {
        fit.chipBelow = true;
        fit.nameWidth = std::max(0.0, std::min(measures.name, width - title));
    } else {
        fit.nameWidth =
            std::max(0.0, std::min(measures.name, measures.chip > 0 ? besideChip : width - title));
    }
    return fit;
}

std::vector<LegendChip> legendChips(const FileNode* focus, std::optional<FileKind> filter) {
    std::vector<LegendChip> chips;
    if (focus == nullptr) {
        return chips;
    }
    for (const FileKind kind : allFileKinds) {
        const std::int64_t bytes = focus->bytesOfKind(kind);
        if (bytes <= 0) {
            continue;
        }
        const bool selected = filter == kind;
        // With no filter each chip is fully opaque. If the filtered kind has no bytes here it gets
        // no chip, and those that remain are all dimmed.
        chips.push_back(LegendChip{kind, bytes, selected, !filter || selected ? 1.0 : 0.55});
    }
    return chips;
}

std::optional<FileKind> filterAfterClick(FileKind chip, std::optional<FileKind> filter) {
    if (filter == chip) {
        return std::nullopt;
    }
    return chip;
}

QString deniedBannerText(std::int64_t count, std::int64_t own, const QLocale& locale) {
    if (own >= count) {
        return uiPlural(count,
                        "%1 folder couldn't be read. It is yours, but its permissions keep you "
                        "out; you can change them.",
                        "%1 folders couldn't be read. They are yours, but their permissions keep "
                        "you out; you can change them.",
                        {}, locale);
    }
    // Reached only when some but not all folders are the user's, as with 2 of 5. That takes at
    // least two folders, so the mixed reasons stand in the plural text alone.
    if (own > 0) {
        return uiPlural(count, "%1 folder couldn't be read.",
                        "%1 folders couldn't be read. Only an administrator can read some; the "
                        "others are yours, and their permissions keep you out until you change "
                        "them.",
                        {}, locale);
    }
    return uiPlural(count, "%1 folder couldn't be read. Only an administrator can read it.",
                    "%1 folders couldn't be read. Only an administrator can read them.", {},
                    locale);
}

}  // namespace velmora
