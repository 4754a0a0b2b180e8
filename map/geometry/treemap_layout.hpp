#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/tree/file_node.hpp"
#include "map/geometry/map_geometry.hpp"

namespace velmora {

// One laid-out block of the treemap. The node is shared with the tree: a tile is valid as long as
// its `ScanTree` lives, and a view drops its tiles when the model's layout version changes.
struct TreemapTile {
    FileNode* node = nullptr;
    MapRect rect;            // already inset by 1.5 pt on every side
    int depth = 1;           // 1 for the focus's children, at most 3
    int branch = 0;          // index among the focus's kept children of the top-level ancestor
    bool hasHeader = false;  // a folder drawn with a header strip and its children nested inside
};

// Appends the tiles of `children` (largest first, sharing `total` bytes) laid out in `rect`, in
// pre-order: each folder with a header is followed by its nested tiles. Areas are relative to
// `total`, so bytes no kept child accounts for leave part of the rectangle empty. Everything from
// the first child whose area is below 16 square points on is one empty area; its bytes are taken
// as `total` less the kept children, so the cost follows the kept children, not all of them (a
// folder's size is the sum of its children). Nesting stops at depth 3 and at blocks not larger
// than 60 × 44. Walks the tree with an explicit stack.
void layoutTiles(std::span<FileNode* const> children, std::int64_t total, int depth, int branch,
                 bool isTopLevel, std::vector<TreemapTile>& tiles, MapRect rect);

// The squarified layout: exactly one rectangle per value, in the order of the values; values
// that found no room get the zero rectangle.
std::vector<MapRect> squarify(std::span<const double> values, MapRect rect);

// Lays one row of areas along the shorter side of `rect` (a column at the left edge when `rect`
// is at least as wide as high, else a strip along the top), appends their rectangles to `out` and
// shrinks `rect` by the row.
void layoutRow(std::span<const double> row, MapRect& rect, std::vector<MapRect>& out);

// The innermost tile that contains `p` (the last in pre-order), or nothing.
std::optional<TreemapTile> hitTile(std::span<const TreemapTile> tiles, MapPoint p);

// How a tile is painted, apart from its colour.
namespace treemap {
inline constexpr double fadedOpacity = 0.13;
inline constexpr double wellOpacity = 0.12;
inline constexpr double cornerRadius(int depth) {
    return depth <= 1 ? 7 : 5;
}
// The darker well under a folder's 20 pt header, where its children sit (radius cornerRadius − 2).
inline MapRect wellRect(const MapRect& r) {
    return {r.x + 2, r.y + 18, r.width - 4, r.height - 20};
}
// A folder's one-line header: name and size.
inline MapRect headerTextRect(const MapRect& r) {
    return {r.x + 7, r.y + 3, r.width - 14, 15};
}
// A leaf shows its name and size only when it is larger than 64 × 34.
inline bool leafShowsText(const MapRect& r) {
    return r.width > 64 && r.height > 34;
}
inline MapRect leafNameRect(const MapRect& r) {
    return {r.x + 7, r.y + 5, r.width - 12, 15};
}
inline MapRect leafSizeRect(const MapRect& r) {
    return {r.x + 7, r.y + 20, r.width - 12, 14};
}
}  // namespace treemap

}  // namespace velmora
