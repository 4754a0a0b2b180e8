/*
 * Lays out a folder tree as nested rectangles whose areas follow byte sizes, and finds the tile
 * under a point. layoutTiles() walks the folders; for each, layoutLevel() turns sizes into areas,
 * squarify() groups these into rows and layoutRow() cuts each row off the space left. Values, kept
 * children and rectangles are matched by index, so squarify() must return one rectangle per value
 * in order. Tiles are appended parent first, and hitTile() depends on that order.
 */
#include "map/geometry/treemap_layout.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace velmora {
namespace {

constexpr double minimumArea = 16;
constexpr double inset = 1.5;
constexpr double minimumSide = 4;

// The worst aspect ratio of a row with these figures along a side; infinitely bad when it is
// undefined, so the loop in `squarify` always ends.
double worst(double side, double min, double max, double sum) {
    if (!(min > 0) || !(sum > 0)) {
        return std::numeric_limits<double>::infinity();
    }
    // Only the extremes matter, because the worst ratio in a row belongs to its smallest or
    // largest area. For areas 6 and 6 along a side of 6 the row is 2 thick, each block is 3 × 2,
    // and the result is 1.5.
    const double s2 = side * side;
    return std::max(s2 * max / (sum * sum), sum * sum / (s2 * min));
}

// One folder's children laid out, without their own nested tiles.
std::vector<TreemapTile> layoutLevel(std::span<FileNode* const> children, std::int64_t total,
                                     int depth, int branch, bool isTopLevel, const MapRect& rect) {
    std::vector<TreemapTile> out;
    // A total below 1 must stop here, as it divides every size below.
    if (total < 1 || rect.width < minimumSide || rect.height < minimumSide) {
        return out;
    }
    const double area = rect.width * rect.height;
    const double totalBytes = static_cast<double>(total);
    std::vector<double> values;
    std::vector<FileNode*> kept;
    std::int64_t keptBytes = 0;
    bool lumped = false;
    for (FileNode* child : children) {
        if (child->size() < 1) {
            // Children are largest first: the rest are empty too.
            break;
        }
        // The child's share of the rectangle: in 200 × 100, a quarter of the bytes gets 5000, and
        // anything under 0.08% falls below the minimum area.
        const double value = static_cast<double>(child->size()) / totalBytes * area;
        if (value < minimumArea) {
            lumped = true;
            break;
        }
        values.push_back(value);
        kept.push_back(child);
        keptBytes += child->size();
    }
    if (lumped) {
        // The remainder goes through squarify() as the last value, so it takes up space, but kept
        // has no entry for it and it gets no tile. The clamp covers kept children that add up to
        // more than total.
        const auto rest = static_cast<double>(std::max<std::int64_t>(0, total - keptBytes));
        values.push_back(rest / totalBytes * area);
    }
    const std::vector<MapRect> rects = squarify(values, rect);
    for (std::size_t i = 0; i < kept.size(); ++i) {
        const MapRect& cell = rects[i];
        // Tested before the inset: a cell exactly 4 wide passes and leaves a tile 1 wide. A
        // skipped cell stays empty.
        if (cell.width < minimumSide || cell.height < minimumSide) {
            continue;
        }
        FileNode* item = kept[i];
        const MapRect r = cell.insetBy(inset);
        // r is already inset, so the cell itself must exceed 63 × 47. The depth limit here is what
        // ends the nesting.
        const bool hasHeader =
            item->isDirectory() && !item->isPackage() && depth < 3 && r.width > 60 && r.height > 44;
        // At the top level i counts skipped cells too, so a branch number does not depend on which
        // cells were too small. Nested tiles inherit their ancestor's.
        out.push_back({item, r, depth, isTopLevel ? static_cast<int>(i) : branch, hasHeader});
    }
    return out;
}

// The area inside a folder's tile where its children go: below the 20 pt header, 3 pt from the
// other edges.
MapRect nestedRect(const MapRect& r) {
    // A 100 × 80 tile at the origin leaves 94 × 57 at (3, 20). The smallest tile with a header
    // still leaves more than 54 × 21, well above minimumSide.
    return {r.x + 3, r.y + 20, r.width - 6, r.height - 23};
}

}  // namespace

void layoutTiles(std::span<FileNode* const> children, std::int64_t total, int depth, int branch,
                 bool isTopLevel, std::vector<TreemapTile>& tiles, MapRect rect) {
    // A depth-first walk over the laid-out levels with an explicit stack: each tile is appended
    // before the tiles nested in it, which gives pre-order without recursing over the tree.
    struct Level {
        std::vector<TreemapTile> tiles;
        // Where the walk resumes in this level once a nested level is finished.
        std::size_t next = 0;
    };
    std::vector<Level> stack;
    stack.push_back({layoutLevel(children, total, depth, branch, isTopLevel, rect)});
    while (!stack.empty()) {
        Level& level = stack.back();
        if (level.next == level.tiles.size()) {
            stack.pop_back();
            continue;
        }
        // A copy, since the push below may move the level that holds the original. Advancing next
        // first means the walk returns to the following sibling.
        const TreemapTile tile = level.tiles[level.next++];
        tiles.push_back(tile);
        if (tile.hasHeader) {
            // `level` is not used after this push, which may move the stack's storage.
            stack.push_back({layoutLevel(tile.node->children(), tile.node->size(), tile.depth + 1,
                                         tile.branch, false, nestedRect(tile.rect))});
        }
    }
}

std::vector<MapRect> squarify(std::span<const double> values, MapRect rect) {
    std::vector<MapRect> out;
    out.reserve(values.size());
    std::vector<double> row;
    double rowSum = 0;
    double rowMax = 0;
    double rowMin = 0;
    std::size_t i = 0;
    while (i < values.size()) {
        const double side = std::min(rect.width, rect.height);
        // The space is used up; the values left over get zero rectangles at the end.
        if (!(side > 0)) {
            break;
        }
        const double v = values[i];
        const double candidateMin = row.empty() ? v : std::min(rowMin, v);
        const double candidateMax = std::max(rowMax, v);
        const double candidateSum = rowSum + v;
        // An empty row takes any value, so each row uses up at least one and the loop ends.
        bool accept = row.empty();
        if (!accept) {
            const double candidate = worst(side, candidateMin, candidateMax, candidateSum);
            // A row containing a zero has no finite ratio to compare, so it keeps taking values.
            // With no negative input, a row that sums to zero can therefore only be the last, and
            // the padding below stays in order.
            if (!(rowMin > 0) || !(rowSum > 0)) {
                accept = !std::isnan(candidate);
            } else {
                // Equal counts as good enough. In a 5 × 4 rectangle, 8 alone has ratio 2 and 8, 8
                // also 2, so they share a column 4 wide; adding 4 would give 6.25, so it starts a
                // new row.
                accept = candidate <= worst(side, rowMin, rowMax, rowSum);
            }
        }
        if (accept) {
            row.push_back(v);
            rowSum = candidateSum;
            rowMax = candidateMax;
            rowMin = candidateMin;
            ++i;
        } else {
            // i stays put: the refused value is tried again as the first of a new row, against the
            // shrunken rectangle and perhaps its other side.
            layoutRow(row, rect, out);
            row.clear();
            rowSum = rowMax = rowMin = 0;
        }
    }
    if (!row.empty()) {
        layoutRow(row, rect, out);
    }
    while (out.size() < values.size()) {
        out.push_back({});
    }
    return out;
}

void layoutRow(std::span<const double> row, MapRect& rect, std::vector<MapRect>& out) {
    double s = 0;
    for (double v : row) {
        s += v;
    }
    // A zero sum would make the thickness zero and the divisions below invalid. Nothing is
    // appended and rect keeps its size.
    if (!(s > 0)) {
        return;
    }
    if (rect.width >= rect.height) {
        // The thickness that makes the row fill the whole side: the lengths v / c add up to the
        // height.
        const double c = s / rect.height;
        double y = rect.y;
        for (double v : row) {
            out.push_back({rect.x, y, c, v / c});
            y += v / c;
        }
        // Rounding can make c slightly larger than the width left. Clamping to 0 keeps the width
        // from going negative, and a zero side stops squarify().
        rect = {rect.x + c, rect.y, std::max(0.0, rect.width - c), rect.height};
    } else {
        const double t = s / rect.width;
        double x = rect.x;
        for (double v : row) {
            out.push_back({x, rect.y, v / t, t});
            x += v / t;
        }
        rect = {rect.x, rect.y + t, rect.width, std::max(0.0, rect.height - t)};
    }
}

std::optional<TreemapTile> hitTile(std::span<const TreemapTile> tiles, MapPoint p) {
    // Going backwards meets nested tiles before the folder around them. A point in a header or in
    // the gap between nested tiles falls through to that folder.
    for (auto it = tiles.rbegin(); it != tiles.rend(); ++it) {
        if (it->rect.contains(p)) {
            return *it;
        }
    }
    return std::nullopt;
}

}  // namespace velmora
