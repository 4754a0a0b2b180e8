/*
 * Decides, without touching a widget, which node a hover card describes, which facts it lists and
 * how wide it stands. The placement learns the card's height only through the `heightFor`
 * callback, so its rules work on plain numbers.
 */
#include "map/hover_card_presenter.hpp"

#include <algorithm>
#include <cmath>

#include "kit/date_text.hpp"
#include "kit/display_text.hpp"
#include "kit/percent_text.hpp"
#include "map/map_text.hpp"

namespace velmora {

FileNode* hoverCardSubject(FileNode* hovered, FileNode* selected, const FileNode* focus) {
    if (focus == nullptr) {
        return nullptr;
    }
    return hovered != nullptr ? hovered : selected;
}

namespace {

// Climbs the parent links and compares addresses, so the folder itself counts as inside and a node
// above it does not.
bool isAtOrIn(const FileNode& node, const FileNode& folder) {
    for (const FileNode* above = &node; above != nullptr; above = above->parent()) {
        if (above == &folder) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::vector<CardFact> hoverCardFacts(const FileNode& node, const FileNode& focus,
                                     const QLocale& locale) {
    std::vector<CardFact> facts;
    facts.push_back({nodeSizeText(node), uiText("Size")});
    // An empty focus gives no share, which also keeps the division away from zero.
    if (focus.size() >= 1) {
        const double share = static_cast<double>(node.size()) / static_cast<double>(focus.size());
        facts.push_back({percentText(share, 1),
                         isAtOrIn(node, focus)
                             ? uiText("Of this folder")
                             : uiText("Of \u201C%1\u201D", {displayLine(focus.name())})});
    }
    if (const std::optional<FileNode::Date> date = node.modified()) {
        facts.push_back({shortDateText(*date, locale), uiText("Modified")});
    }
    return facts;
}

QString shortDateText(FileNode::Date date, const QLocale& locale) {
    return skeletonDateText(date, "yMMMd", locale.name().toStdString());
}

HoverCardPlacement hoverCardPlacement(int design, int grown, int areaWidth, const QRectF& keepClear,
                                      const std::function<int(int)>& heightFor) {
    constexpr int gap = 8;
    const auto clear = [&](int width) {
        return keepClear.isEmpty() ||
               !QRectF(0, 0, width + gap, heightFor(width) + gap).intersects(keepClear);
    };
    // With a design width of 340 and a grown one of 425, an area of 300 gives 340 and an area of
    // 900 gives 425.
    const int widest = std::min(grown, std::max(design, areaWidth));
    if (clear(widest)) {
        return {widest, false};
    }
    // A narrower card is taller: only standing beside the centre can clear it.
    const int beside = static_cast<int>(std::floor(keepClear.left())) - gap;
    // If the centre starts at x = 400 and 425 runs into it, `beside` is 392. The card plus its gap
    // then ends exactly at 400, and rectangles that only touch do not intersect.
    if (beside >= design && beside < widest && clear(beside)) {
        return {beside, false};
    }
    return {widest, true};
}

}  // namespace velmora
