#pragma once

#include <QLocale>
#include <QRectF>
#include <QString>

#include <functional>
#include <vector>

#include "engine/tree/file_node.hpp"

namespace velmora {

// The item the hover card describes: the hovered one, else the selected one; none without a
// focus.
FileNode* hoverCardSubject(FileNode* hovered, FileNode* selected, const FileNode* focus);

// One fact under the card's name: a formatted value over its caption.
struct CardFact {
    QString value;
    QString label;
};

// "Size" always; the share of the focus, the folder on screen, not capped, when it holds at least
// a byte: "Of this folder" for the focus and what lies in it, otherwise (a search result or one of
// the largest files elsewhere, a folder above the focus) "Of “name”" with the focus's name, so it
// never reads as a share of the item's own folder; "Modified" when the node has a date.
std::vector<CardFact> hoverCardFacts(const FileNode& node, const FileNode& focus,
                                     const QLocale& locale);

// How wide the card stands at the map area's top-leading corner. It grows with the desktop's
// font to `grown`, as far as the area is wide but never below `design`; where the card would
// cover `keepClear` (the map's centre, with its text: the rings' disc, the orbit's sun) it
// narrows, as far as `design`, to stand 8 beside it. Where no width keeps it clear it stays as
// wide as it may and covers the centre (`coversCenter`): its surface then hides what lies under
// it. `heightFor` is the card's height at a width; an empty `keepClear` is always clear.
struct HoverCardPlacement {
    int width = 0;
    bool coversCenter = false;
};
HoverCardPlacement hoverCardPlacement(int design, int grown, int areaWidth, const QRectF& keepClear,
                                      const std::function<int(int)>& heightFor);

// Day, abbreviated month and year as `locale` arranges them ("Mar 14, 2026" in US English), in
// the local time zone.
QString shortDateText(FileNode::Date date, const QLocale& locale);

}  // namespace velmora
