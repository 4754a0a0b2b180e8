/*
 * Pins down the treemap geometry with hand-computed rectangles, from the row-packing steps up to
 * whole tile lists, hit testing, layout keys and style limits. Values given to squarify and
 * layoutRow are areas in square points, whereas layoutTiles takes bytes and a total and scales
 * them to the rectangle. A tile's area is inset by 1.5 points on each side, which leaves 3 points
 * between neighbours. Tiles come out in pre-order, a folder directly before its nested children,
 * and the hit tests run on such a list.
 */
#include "map/geometry/treemap_layout.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "support/tree_builder.hpp"

namespace velmora {
namespace {

using testing::TreeBuilder;

// The default tolerance suits expected values rounded to four decimals, which are off by at most
// 0.00005, such as 1.7143 for 12/7.
void expectRect(const MapRect& actual, const MapRect& expected, double tolerance = 1e-4) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.width, expected.width, tolerance);
    EXPECT_NEAR(actual.height, expected.height, tolerance);
}

// Starts as the map does for a focus: its children are depth 1, and its own size is the total, so
// the shares add up to the whole rectangle unless bytes are unaccounted for.
std::vector<TreemapTile> layoutOf(const FileNode& focus, MapRect rect) {
    std::vector<TreemapTile> tiles;
    layoutTiles(focus.children(), focus.size(), 1, 0, true, tiles, rect);
    return tiles;
}

// The values add up to 24, the area of the 6 by 4 rectangle. The two sixes form a column 12/4 = 3
// wide. The 3 by 4 rest is taller than wide, so 4 and 3 form a row 7/3 = 2.3333 high. In the last
// 3 by 1.6667 strip each value gets a column of its own, because stacking 2 on 2 would give tiles
// of 2.4 by 0.83, further from square than 1.2 by 1.67.
TEST(Squarify, LaysOutTheClassicExampleRowByRow) {
    const std::vector<double> values{6, 6, 4, 3, 2, 2, 1};
    const auto rects = squarify(values, {0, 0, 6, 4});
    const MapRect expected[] = {
        {0, 0, 3, 2},
        {0, 2, 3, 2},
        {3, 0, 1.7143, 2.3333},
        {4.7143, 0, 1.2857, 2.3333},
        {3, 2.3333, 1.2, 1.6667},
        {4.2, 2.3333, 1.2, 1.6667},
        {5.4, 2.3333, 0.6, 1.6667},
    };
    ASSERT_EQ(rects.size(), std::size(expected));
    for (std::size_t i = 0; i < rects.size(); ++i) {
        SCOPED_TRACE(i);
        expectRect(rects[i], expected[i]);
    }
}

TEST(Squarify, GivesValuesWithoutRoomZeroRectangles) {
    // The first value fills the whole rectangle; nothing is left for the others.
    const std::vector<double> values{100, 5, 5};
    const auto rects = squarify(values, {0, 0, 10, 10});
    // Values that get no room still yield an entry, so the result stays index for index with the
    // input.
    ASSERT_EQ(rects.size(), 3u);
    expectRect(rects[0], {0, 0, 10, 10});
    EXPECT_EQ(rects[1], MapRect{});
    EXPECT_EQ(rects[2], MapRect{});
    // A rectangle without width has no room even for the first value.
    EXPECT_TRUE(squarify(std::vector<double>{1, 2}, {0, 0, 0, 5}) ==
                (std::vector<MapRect>{{}, {}}));
}

// The row goes along the shorter side, and a tie counts as wide. Two tens against a side of 10
// need a thickness of 20/10 = 2, so each tile is 5 by 2 or 2 by 5. layoutRow also shrinks the
// rectangle passed to it to what is left, which the next row then fills.
TEST(LayoutRow, ASquareRectangleTakesAColumnAtTheLeft) {
    const struct {
        MapRect rect;
        MapRect first;
        MapRect rest;
    } cases[] = {
        {{0, 0, 10, 10}, {0, 0, 2, 5}, {2, 0, 8, 10}},
        {{0, 0, 20, 10}, {0, 0, 2, 5}, {2, 0, 18, 10}},
        {{0, 0, 10, 20}, {0, 0, 5, 2}, {0, 2, 10, 18}},
    };
    for (const auto& c : cases) {
        MapRect rect = c.rect;
        std::vector<MapRect> out;
        layoutRow(std::vector<double>{10, 10}, rect, out);
        ASSERT_EQ(out.size(), 2u);
        expectRect(out[0], c.first);
        expectRect(rect, c.rest);
    }
    MapRect rect{0, 0, 4, 4};
    std::vector<MapRect> out;
    // A row whose sum is zero has no thickness to share out, so nothing is appended.
    layoutRow(std::vector<double>{0}, rect, out);
    EXPECT_TRUE(out.empty());
}

// Sizes 50, 30 and 20 share 300 by 200. Folder a takes half, a column 150 wide; b and c split the
// other column at 200 * 30/50 = 120 points. The inset of 1.5 then turns a's 150 by 200 into 147 by
// 197.
TEST(LayoutTiles, ThreeChildrenOfAFocusFillTheMapWithInsetTiles) {
    TreeBuilder builder;
    FileNode* a = builder.folder(builder.root(), "a");
    FileNode* a1 = builder.file(a, "a1", 30);
    builder.file(a, "a2", 20);
    FileNode* b = builder.file(builder.root(), "b", 30);
    FileNode* c = builder.file(builder.root(), "c", 20);
    auto tree = builder.finish();

    const auto tiles = layoutOf(*builder.root(), {0, 0, 300, 200});
    ASSERT_GE(tiles.size(), 4u);
    EXPECT_EQ(tiles[0].node, a);
    expectRect(tiles[0].rect, {1.5, 1.5, 147, 197});
    EXPECT_TRUE(tiles[0].hasHeader);
    // The folder's children come right after it, in its nested area, at depth 2 and branch 0.
    EXPECT_EQ(tiles[1].node, a1);
    EXPECT_EQ(tiles[1].depth, 2);
    EXPECT_EQ(tiles[1].branch, 0);
    // The nested area is the folder's tile less 3 points left, right and below and 20 above: 147 -
    // 6 = 141 wide and 197 - 23 = 174 high. It is taller than wide, so a1 takes the top 30/50 of
    // it at full width.
    expectRect(tiles[1].rect, {4.5 + 1.5, 21.5 + 1.5, 141 - 3, 174 * 0.6 - 3});
    // Counted from the end, because the number of tiles nested in a sits between a and b.
    const std::size_t bIndex = tiles.size() - 2;
    EXPECT_EQ(tiles[bIndex].node, b);
    expectRect(tiles[bIndex].rect, {151.5, 1.5, 147, 117});
    EXPECT_EQ(tiles[bIndex].branch, 1);
    EXPECT_EQ(tiles.back().node, c);
    expectRect(tiles.back().rect, {151.5, 121.5, 147, 77});
    EXPECT_EQ(tiles.back().branch, 2);
    EXPECT_EQ(tiles.back().depth, 1);
    EXPECT_FALSE(tiles.back().hasHeader);
}

// The sizes add up to 10,000 on 10,000 square points, so one byte is one point. The last three
// fall below 16 points each and are laid out together as 10 points without a tile. They still take
// their space: next is 4990/50 = 99.8 high, not 100.
TEST(LayoutTiles, LumpsTheTailOfTinyChildrenIntoOneEmptyArea) {
    TreeBuilder builder;
    FileNode* big = builder.file(builder.root(), "big", 5000);
    FileNode* next = builder.file(builder.root(), "next", 4990);
    for (int size : {5, 3, 2}) {
        builder.file(builder.root(), "tiny" + std::to_string(size), size);
    }
    auto tree = builder.finish();
    const auto tiles = layoutOf(*builder.root(), {0, 0, 100, 100});
    ASSERT_EQ(tiles.size(), 2u);
    EXPECT_EQ(tiles[0].node, big);
    expectRect(tiles[0].rect, MapRect{0, 0, 50, 100}.insetBy(1.5));
    EXPECT_EQ(tiles[1].node, next);
    expectRect(tiles[1].rect, MapRect{50, 0, 50, 99.8}.insetBy(1.5));
}

// Both sides must reach 4 points, and the total must be positive. With a total of 100,000,000 the
// 100-byte file would get 0.01 square points. The list is shared by the cases, so a tile from one
// would also fail those after it.
TEST(LayoutTiles, ProducesNothingWithoutBytesOrRoom) {
    TreeBuilder builder;
    builder.file(builder.root(), "one", 100);
    auto tree = builder.finish();
    std::vector<TreemapTile> tiles;
    const auto children = builder.root()->children();
    const struct {
        std::int64_t total;
        MapRect rect;
    } cases[] = {
        {0, {0, 0, 100, 100}},
        {100, {0, 0, 3.99, 100}},
        {100, {0, 0, 100, 3.99}},
        // The first child's area is already below 16 square points: one lumped empty area.
        {100'000'000, {0, 0, 100, 100}},
    };
    for (const auto& c : cases) {
        layoutTiles(children, c.total, 1, 0, true, tiles, c.rect);
        EXPECT_TRUE(tiles.empty());
    }

    TreeBuilder zeros;
    FileNode* folder = zeros.folder(zeros.root(), "folder");
    zeros.file(folder, "empty", 0);
    zeros.file(zeros.root(), "also-empty", 0);
    auto zeroTree = zeros.finish();
    // The total is positive here, so it is the children's zero sizes alone that must keep the list
    // empty.
    layoutTiles(zeros.root()->children(), 100, 1, 0, true, tiles, {0, 0, 100, 100});
    EXPECT_TRUE(tiles.empty());
}

// The limits apply to the inset tile and are exclusive: a map 63 wide leaves exactly 60, which is
// not enough. Without a header the children are not laid out either, hence one tile instead of
// two. A package stays a single tile at whatever size, here 297 by 297.
TEST(LayoutTiles, GivesAHeaderOnlyToRealFoldersLargerThan60By44) {
    const struct {
        const char* what;
        double width, height;
        bool package;
        bool header;
    } cases[] = {
        {"exactly 60 wide", 63, 47.01, false, false},
        {"exactly 44 high", 63.01, 47, false, false},
        {"60.01 x 44.01", 63.01, 47.01, false, true},
        {"a package", 300, 300, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TreeBuilder builder;
        FileNode* folder = c.package ? builder.package(builder.root(), "Tool.app")
                                     : builder.folder(builder.root(), "folder");
        builder.file(folder, "inside", 1000);
        auto tree = builder.finish();
        const auto tiles = layoutOf(*builder.root(), {0, 0, c.width, c.height});
        ASSERT_FALSE(tiles.empty());
        EXPECT_EQ(tiles[0].hasHeader, c.header);
        EXPECT_EQ(tiles.size(), c.header ? 2u : 1u);
    }
}

// The map is large enough that room is not what stops the nesting: the folder at depth 3 gets
// neither header nor children, so its file is absent. The branch is the index of the top-level
// ancestor, which makes side 1.
TEST(LayoutTiles, NestsThreeLevelsAtMostInPreOrder) {
    TreeBuilder builder;
    FileNode* one = builder.folder(builder.root(), "one");
    FileNode* two = builder.folder(one, "two");
    FileNode* three = builder.folder(two, "three");
    FileNode* four = builder.file(three, "four", 1000);
    FileNode* side = builder.file(builder.root(), "side", 1000);
    auto tree = builder.finish();
    const auto tiles = layoutOf(*builder.root(), {0, 0, 800, 600});
    ASSERT_EQ(tiles.size(), 4u);
    EXPECT_EQ(tiles[0].node, one);
    EXPECT_EQ(tiles[1].node, two);
    EXPECT_EQ(tiles[2].node, three);
    EXPECT_EQ(tiles[2].depth, 3);
    EXPECT_FALSE(tiles[2].hasHeader);
    EXPECT_EQ(tiles[3].node, side);
    EXPECT_EQ(tiles[3].branch, 1);
    for (const auto& tile : tiles) {
        EXPECT_NE(tile.node, four);
    }
}

TEST(LayoutTiles, LeavesUnaccountedBytesEmptyAtTheEnd) {
    TreeBuilder builder;
    builder.file(builder.root(), "half", 500);
    auto tree = builder.finish();
    std::vector<TreemapTile> tiles;
    layoutTiles(builder.root()->children(), 1000, 1, 0, true, tiles, {0, 0, 200, 100});
    ASSERT_EQ(tiles.size(), 1u);
    // Half the bytes take half the area, a column at the left; the right half stays empty.
    expectRect(tiles[0].rect, MapRect{0, 0, 100, 100}.insetBy(1.5));
}

// In this layout a covers x from 1.5 to 148.5, and a1 starts at (6, 23) inside it. Point (50, 40)
// lies in both, and the child must win; at x = 5 only the folder is left.
TEST(HitTile, FindsTheInnermostTileWithInclusiveTopLeftEdges) {
    TreeBuilder builder;
    FileNode* a = builder.folder(builder.root(), "a");
    FileNode* a1 = builder.file(a, "a1", 30);
    builder.file(a, "a2", 20);
    FileNode* b = builder.file(builder.root(), "b", 30);
    builder.file(builder.root(), "c", 20);
    auto tree = builder.finish();
    const auto tiles = layoutOf(*builder.root(), {0, 0, 300, 200});
    const struct {
        const char* what;
        MapPoint point;
        FileNode* node;
    } cases[] = {
        {"the header strip hits the folder", {50, 10}, a},
        {"a child in the folder's well", {50, 40}, a1},
        {"the gap beside the child is the folder's", {5, 40}, a},
        {"the top-left corner is inside", {1.5, 1.5}, a},
        {"the right edge is outside", {148.5, 100}, nullptr},
        {"the gap between top-level tiles", {150, 100}, nullptr},
        {"the first point of the next tile", {151.5, 1.5}, b},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto hit = hitTile(tiles, c.point);
        EXPECT_EQ(hit ? hit->node : nullptr, c.node);
    }
}

// Sizes are cut down, not rounded: 812.6 and 812.9 both give 812, while 813.0 starts a new key.
// Resizing within one point thus keeps the key, and a new version changes it.
TEST(MapLayoutKey, NamesTheVersionAndTheWholePointSize) {
    EXPECT_EQ(mapLayoutKey(7, 812.6, 540.2), "7-812x540");
    EXPECT_EQ(mapLayoutKey(7, 812.9, 540.2), mapLayoutKey(7, 812.6, 540.9));
    EXPECT_NE(mapLayoutKey(7, 813.0, 540.2), mapLayoutKey(7, 812.6, 540.2));
    EXPECT_NE(mapLayoutKey(8, 812.6, 540.2), mapLayoutKey(7, 812.6, 540.2));
}

// The well leaves 2 points left, right and below and 18 above, so a height of 80 becomes 60. Text
// needs more than 64 points of width and more than 34 of height; meeting one limit exactly is not
// enough.
TEST(TreemapStyle, CornersWellsAndTextFollowTheTile) {
    EXPECT_EQ(treemap::cornerRadius(1), 7);
    EXPECT_EQ(treemap::cornerRadius(2), 5);
    EXPECT_EQ(treemap::cornerRadius(3), 5);
    EXPECT_EQ(treemap::wellRect({10, 10, 100, 80}), (MapRect{12, 28, 96, 60}));
    EXPECT_FALSE(treemap::leafShowsText({0, 0, 64, 100}));
    EXPECT_FALSE(treemap::leafShowsText({0, 0, 100, 34}));
    EXPECT_TRUE(treemap::leafShowsText({0, 0, 65, 35}));
}

}  // namespace
}  // namespace velmora
