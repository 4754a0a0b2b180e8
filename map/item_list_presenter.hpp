#pragma once

#include <QRectF>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/classifier/insight.hpp"
#include "engine/tree/file_kind.hpp"
#include "engine/tree/file_node.hpp"

namespace velmora {

// What the item list shows, derived from the model's values each time one of them changes.
struct ItemListSource {
    QString searchText;  // raw: spaces alone count as a search
    std::span<FileNode* const> searchResults;
    bool largestMode = false;  // the list mode is "Largest Files"
    std::span<FileNode* const> largestFiles;
    FileNode* focus = nullptr;
    std::optional<FileKind> kindFilter;
};

inline constexpr std::size_t maximumListedItems = 500;

struct ItemListing {
    std::vector<FileNode*> items;  // at most `maximumListedItems`, in the source's order
    std::int64_t reference = 1;    // the bytes a full share bar stands for, at least 1
    bool isSearch = false;
    bool showsPath = false;        // rows show their folder in place of the share bar
    bool hasColorIndices = false;  // rows are the focus's children in map order, unfiltered
};

// Search results while there is search text, else the largest files in that mode, else the
// focus's children; then the kind filter, then the cut at 500.
ItemListing listItems(const ItemListSource& source);

// Whether the node holds bytes of `kind`: a folder or package by its per-kind total, a file by
// its own kind and a positive size.
bool holdsKind(const FileNode& node, FileKind kind);

// Size over the reference, capped at 1; a reference below 1 counts as 1.
double shareFraction(std::int64_t size, std::int64_t reference);

// The tray button shows fully for an item in the tray, under the pointer or selected.
double trayButtonOpacity(bool inTray, bool highlighted, bool selected);

// The mark a row shows beside its size: only plainly safe and plainly system items get one.
bool hasVerdictMark(Insight::Verdict verdict);

// The mark's help text: the verdict's label, " — " and the insight's title.
QString verdictMarkHelp(const Insight& insight);

// The height of an item row's band in the list at the design size; a larger font makes it taller.
inline constexpr int itemRowHeight = 46;

// How large a row's measured parts are: the tray button, the verdict mark, the size column, the
// name's and the second line's heights and the share's percentage column; and the least room a
// name keeps beside the size before the row gives way (0: it never does).
struct ItemRowMeasures {
    double buttonSize = 0;
    double markSize = 0;
    double sizeWidth = 0;
    double nameHeight = 0;
    double lineHeight = 0;
    double percentWidth = 0;
    double nameRoom = 0;
};

// The measures of the row fonts for a row showing `sizeText`. The size column is as wide as the
// usual size texts at least, so the share bars of all rows end at the same place. The percentage
// column is 40 wide, or as wide as the widest share, "100.0%", where a larger font needs more.
// A name's room is 120 at the design size, grown with the desktop's font.
ItemRowMeasures itemRowMeasures(const QString& sizeText);

// The height of a row's band: `itemRowHeight`, or more where the name over the second line and
// the row's insets need it, so the highlight holds the text at every font size.
int itemRowBandHeight(const ItemRowMeasures& measures);

// The list's width in a screen `screenWidth` wide at a body font `scale` times the design size:
// the list grows with the font so its names keep the room they have at the design size, but
// takes no more than 42 % of the screen, and never less than `itemListDesignWidth`.
inline constexpr int itemListDesignWidth = 350;
int itemListWidth(double scale, int screenWidth);

// Where the parts of an item row lie. Painting and the hit test both read these, so a click
// lands on what is drawn under it.
struct ItemRowGeometry {
    QRectF background;  // the highlight's shape
    QRectF tile;
    QRectF text;     // the name and, below it, the share bar or the folder
    QRectF name;     // the name's line in the text
    QRectF line;     // the line under it: the share bar and its percentage, or the folder
    QRectF bar;      // the share bar's track, 4 high
    QRectF percent;  // the percentage's column, the text aligned to its trailing edge
    QRectF mark;     // empty without a mark
    QRectF size;
    QRectF button;  // the tray button
};

// The parts of a row whose band is `row`, from the leading edge: tile, text, a gap of at least
// 6, the mark when `marked`, the size and the tray button at the trailing edge. The text holds
// the name over the second line, 2 apart, centred together; the second line ends in the
// percentage's column, 6 before it the bar. The bar gives way to the percentage: in a narrow
// row it shrinks to nothing while the column keeps its width. Where that leaves the name less
// than `nameRoom` (a larger font in a list that cannot grow), the mark and the size move to the
// end of the second line and the name runs on to the tray button.
ItemRowGeometry itemRowGeometry(const QRectF& row, const ItemRowMeasures& measures, bool marked);

// The filled part of the share bar `bar` for a share of `fraction`: from its leading edge, at
// least 3 wide, so that an empty item shows a stub.
QRectF shareBarFill(const QRectF& bar, double fraction);

}  // namespace velmora
