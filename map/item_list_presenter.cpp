#include "map/item_list_presenter.hpp"

#include <algorithm>

#include "kit/display_text.hpp"
#include "kit/verdict_style.hpp"

namespace velmora {

bool holdsKind(const FileNode& node, FileKind kind) {
    if (node.isDirectory()) {
        return node.bytesOfKind(kind) > 0;
    }
    return node.kind() == kind && node.size() > 0;
}

ItemListing listItems(const ItemListSource& source) {
    ItemListing listing;
    listing.isSearch = !source.searchText.isEmpty();
    std::span<FileNode* const> nodes;
    if (listing.isSearch) {
        nodes = source.searchResults;
    } else if (source.largestMode) {
        nodes = source.largestFiles;
    } else if (source.focus != nullptr) {
        nodes = source.focus->children();
    }
    for (FileNode* node : nodes) {
        if (listing.items.size() == maximumListedItems) {
            break;
        }
        if (!source.kindFilter || holdsKind(*node, *source.kindFilter)) {
            listing.items.push_back(node);
        }
    }
    const bool contents = !listing.isSearch && !source.largestMode;
    listing.showsPath = !contents;
    listing.hasColorIndices = contents && !source.kindFilter;
    if (contents && source.focus != nullptr) {
        listing.reference = std::max<std::int64_t>(source.focus->size(), 1);
    } else if (!listing.items.empty()) {
        listing.reference = std::max<std::int64_t>(listing.items.front()->size(), 1);
    }
    return listing;
}

double shareFraction(std::int64_t size, std::int64_t reference) {
    const double fraction =
        static_cast<double>(size) / static_cast<double>(std::max<std::int64_t>(reference, 1));
    return std::min(fraction, 1.0);
}

double trayButtonOpacity(bool inTray, bool highlighted, bool selected) {
    return inTray || highlighted || selected ? 1.0 : 0.0;
}

bool hasVerdictMark(Insight::Verdict verdict) {
    return verdict == Insight::Verdict::safe || verdict == Insight::Verdict::system;
}

QString verdictMarkHelp(const Insight& insight) {
    return uiText("%1 — %2", {verdictStyle(insight.verdict).title,
                              QString::fromStdString(shownText(insight.title))});
}

}  // namespace velmora
