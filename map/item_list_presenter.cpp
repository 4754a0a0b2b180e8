/*
 * Works out what an item list shows and where each part of a row goes, without painting.
 * `listItems` picks the nodes and the reference size that `shareFraction` measures them against.
 * For the rows, `itemRowMeasures` turns the current fonts into sizes, from which
 * `itemRowBandHeight` and `itemRowGeometry` derive the height and the rectangles. Both use the
 * same insets and line gap, so a change to one of those constants moves height and layout
 * together.
 */
#include "map/item_list_presenter.hpp"

#include <algorithm>
#include <cmath>

#include <QFontMetricsF>
#include <QGuiApplication>

#include "kit/display_text.hpp"
#include "kit/percent_text.hpp"
#include "kit/text_style.hpp"
#include "kit/verdict_style.hpp"

namespace velmora {
namespace {

constexpr double tileSize = 30;
constexpr double stackSpacing = 11;
constexpr double minimumGap = 6;
constexpr double percentMinimumWidth = 40;
constexpr double barSpacing = 6;
constexpr double barHeight = 4;
constexpr double barStub = 3;
constexpr double lineGap = 2;
// The row's insets in its band, and the content's in the row, top and bottom.
constexpr double rowInset = 2;
constexpr double contentInset = 6;
constexpr double listShareOfScreen = 0.42;
// The least room of a name beside the size at the design size, grown with the font.
constexpr double nameDesignRoom = 120;

}  // namespace

// A folder counts through the bytes of that kind it holds, a file through its own kind. An empty
// file fails just like a folder with no such bytes.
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
    // Search text wins over the largest files, and those win over the focus's children. Without a
    // focus the span stays empty.
    if (listing.isSearch) {
        nodes = source.searchResults;
    } else if (source.largestMode) {
        nodes = source.largestFiles;
    } else if (source.focus != nullptr) {
        nodes = source.focus->children();
    }
    for (FileNode* node : nodes) {
        // The limit counts items that passed the filter, not nodes looked at.
        if (listing.items.size() == maximumListedItems) {
            break;
        }
        if (!source.kindFilter || holdsKind(*node, *source.kindFilter)) {
            listing.items.push_back(node);
        }
    }
    const bool contents = !listing.isSearch && !source.largestMode;
    listing.showsPath = !contents;
    // Only unfiltered contents keep row and child index equal: with a filter, row 0 may be the
    // fourth child.
    listing.hasColorIndices = contents && !source.kindFilter;
    if (contents && source.focus != nullptr) {
        listing.reference = std::max<std::int64_t>(source.focus->size(), 1);
    } else if (!listing.items.empty()) {
        // A search or largest-files list has no common folder to measure against, so its first
        // item stands for a full bar. The floor of 1 keeps an empty item from becoming a zero
        // divisor.
        listing.reference = std::max<std::int64_t>(listing.items.front()->size(), 1);
    }
    return listing;
}

double shareFraction(std::int64_t size, std::int64_t reference) {
    const double fraction =
        static_cast<double>(size) / static_cast<double>(std::max<std::int64_t>(reference, 1));
    // Capped because an item further down may be larger than the reference: 300 against 200 gives
    // 1.0, not 1.5.
    return std::min(fraction, 1.0);
}

double trayButtonOpacity(bool inTray, bool highlighted, bool selected) {
    // Only the opacity changes. `itemRowGeometry` reserves the button's place in every row, so
    // nothing shifts when it appears.
    return inTray || highlighted || selected ? 1.0 : 0.0;
}

bool hasVerdictMark(Insight::Verdict verdict) {
    return verdict == Insight::Verdict::safe || verdict == Insight::Verdict::system;
}

QString verdictMarkHelp(const Insight& insight) {
    return uiText("%1 — %2", {verdictStyle(insight.verdict).title,
                              QString::fromStdString(shownText(insight.title))});
}

// The size column is at least as wide as "888.8 MB", so that ordinary sizes line up from row to
// row; a longer text widens it. The percent column is likewise sized for a full share.
ItemRowMeasures itemRowMeasures(const QString& sizeText) {
    const QFontMetricsF sizeMetrics(textFont(TextStyle::callout, QFont::Medium));
    const QFontMetricsF captionMetrics(textFont(TextStyle::caption));
    return {
        .buttonSize = QFontMetricsF(textFont(TextStyle::title3)).height(),
        .markSize = captionMetrics.height(),
        .sizeWidth = std::max(sizeMetrics.horizontalAdvance(QStringLiteral("888.8 MB")),
                              sizeMetrics.horizontalAdvance(sizeText)),
        .nameHeight = QFontMetricsF(textFont(TextStyle::body)).height(),
        .lineHeight = captionMetrics.height(),
        .percentWidth =
            std::max(percentMinimumWidth, captionMetrics.horizontalAdvance(percentText(1.0, 1))),
        .nameRoom = nameDesignRoom * std::max(1.0, fontScale(QGuiApplication::font())),
    };
}

int itemRowBandHeight(const ItemRowMeasures& measures) {
    const double block = measures.nameHeight + lineGap + measures.lineHeight;
    const double needed = block + 2 * (rowInset + contentInset);
    return std::max(itemRowHeight, static_cast<int>(std::ceil(needed)));
}

// Grows with the font up to 42% of the screen, but never falls below the design width. On a screen
// 1920 wide, growth stops at 806 if the design width is less.
int itemListWidth(double scale, int screenWidth) {
    const double grown = itemListDesignWidth * std::max(1.0, scale);
    const double room = std::max<double>(itemListDesignWidth, listShareOfScreen * screenWidth);
    return static_cast<int>(std::lround(std::min(grown, room)));
}

// Places the parts from both ends towards the middle, and the name gets what is left. In a row 400
// wide with a button of 20, a size of 60 and a mark of 14, the button starts at 364, the size at
// 293 and the mark at 268. The text starts at 57 and gets 268 - 22 - 6 - 57 = 183.
ItemRowGeometry itemRowGeometry(const QRectF& row, const ItemRowMeasures& measures, bool marked) {
    ItemRowGeometry parts;
    // The row's insets in its band, then the content's in the row.
    parts.background = row.adjusted(8, rowInset, -8, -rowInset);
    const QRectF content = parts.background.adjusted(8, contentInset, -8, -contentInset);
    const double midY = content.center().y();
    parts.tile = QRectF(content.left(), midY - tileSize / 2, tileSize, tileSize);
    parts.button = QRectF(content.right() - measures.buttonSize, midY - measures.buttonSize / 2,
                          measures.buttonSize, measures.buttonSize);
    parts.size = QRectF(parts.button.left() - stackSpacing - measures.sizeWidth, content.top(),
                        measures.sizeWidth, content.height());
    double textRight = parts.size.left();
    if (marked) {
        parts.mark = QRectF(parts.size.left() - stackSpacing - measures.markSize,
                            midY - measures.markSize / 2, measures.markSize, measures.markSize);
        textRight = parts.mark.left();
    }
    // The name column, then the spacer of at least 6 with the row's spacing on both sides.
    const double left = parts.tile.right() + stackSpacing;
    parts.text =
        QRectF(left, content.top(), std::max(0.0, textRight - 2 * stackSpacing - minimumGap - left),
               content.height());
    const double blockHeight = measures.nameHeight + lineGap + measures.lineHeight;
    const double top = parts.text.center().y() - blockHeight / 2;
    parts.name = QRectF(left, top, parts.text.width(), measures.nameHeight);
    parts.line =
        QRectF(left, parts.name.bottom() + lineGap, parts.text.width(), measures.lineHeight);
    // The same parts in a row 320 wide leave the text 103. If the name needs 120, it now runs from
    // 57 to 273, which is 216. On the second line the size starts at 213 and the mark at 188, so
    // 120 remain for the bar and percentage.
    if (parts.text.width() < measures.nameRoom) {
        // The mark and the size move down to the second line, and the name takes the row up to
        // the tray button.
        parts.text.setRight(std::max(left, parts.button.left() - stackSpacing));
        parts.name.setWidth(parts.text.width());
        parts.size = QRectF(parts.button.left() - stackSpacing - measures.sizeWidth,
                            parts.line.top(), measures.sizeWidth, parts.line.height());
        double lineRight = parts.size.left() - stackSpacing;
        if (marked) {
            parts.mark = QRectF(lineRight - measures.markSize,
                                parts.line.center().y() - measures.markSize / 2, measures.markSize,
                                measures.markSize);
            lineRight = parts.mark.left() - stackSpacing;
        }
        parts.line.setWidth(std::max(0.0, lineRight - left));
    }
    // Computed last, because the line may just have been narrowed. A line of 120 with a percent
    // column of 40 leaves a bar of 74.
    const double barWidth = std::max(0.0, parts.line.width() - barSpacing - measures.percentWidth);
    parts.bar = QRectF(left, parts.line.center().y() - barHeight / 2, barWidth, barHeight);
    parts.percent = QRectF(parts.bar.right() + barSpacing, parts.line.top(), measures.percentWidth,
                           parts.line.height());
    return parts;
}

QRectF shareBarFill(const QRectF& bar, double fraction) {
    // A tiny share still shows: 1% of a bar 74 wide would be 0.74, so the stub of 3 is used.
    return {bar.left(), bar.top(), std::max(bar.width() * fraction, barStub), bar.height()};
}

}  // namespace velmora
