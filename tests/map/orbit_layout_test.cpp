/*
 * Checks the geometry of a view in which a folder's children are planets circling a sun, with
 * moons for the larger folders. The layout tests fill a tree, call finish, then pass its root and
 * a view size to compute and compare the result with fixed numbers. The hit tests need no tree:
 * they query a layout assembled field by field, or the empty one. Spin is an argument of hitTest
 * and not of compute, so one layout serves while its moons turn; the last test covers how that
 * angle follows from the time.
 */
#include "map/geometry/orbit_layout.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>

#include "platform/clock.hpp"
#include "support/tree_builder.hpp"

namespace velmora {
namespace {

using testing::TreeBuilder;

constexpr double pi = std::numbers::pi;

TEST(OrbitLayout, LaysOutTheThousandBySevenHundredExample) {
    TreeBuilder builder;
    for (int size : {400, 300, 200, 50, 10, 5, 0}) {
        builder.file(builder.root(), "f" + std::to_string(size), size);
    }
    auto tree = builder.finish();
    const auto layout = OrbitLayout::compute(*builder.root(), 1000, 700);
    // 270 matches 0.45 × (700 − 100). The sun's 81 is 0.3 of it, and the largest planet's
    // diameter, 113.4, is 0.42 of it.
    EXPECT_DOUBLE_EQ(layout.orbitRadius, 270);
    EXPECT_EQ(layout.center, (MapPoint{500, 350}));
    EXPECT_DOUBLE_EQ(layout.sunRadius, 81);
    ASSERT_EQ(layout.planets.size(), 6u);
    // Diameters follow the square root of the size, so a disc's area stands for its bytes: 300
    // beside 400 gives √0.75 × 113.4 = 98.207, and 10 gives √0.025 × 113.4 = 17.930.
    const double diameters[] = {113.4, 98.207, 80.186, 40.093, 17.930, 12.679};
    for (std::size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(layout.planets[i].radius * 2, diameters[i], 1e-3);
        EXPECT_EQ(layout.planets[i].index, static_cast<int>(i));
        EXPECT_TRUE(layout.planets[i].moons.empty());
        // The limit for a label falls between the last two diameters, 17.930 and 12.679, so the
        // sixth planet goes without.
        EXPECT_EQ(layout.planets[i].showsLabel, i < 5);
    }
    const OrbitPlanet& first = layout.planets[0];
    // A planet sits in the middle of a slot as long as its diameter plus the spacing, and slots
    // run clockwise from 12 o'clock: (113.4 + 213.845) / 2 / 270 = 0.60601. With y growing
    // downwards, the centre is (500 + 270 sin, 350 − 270 cos) of that angle.
    EXPECT_NEAR(first.angle, 0.60601, 1e-5);
    EXPECT_NEAR(first.center.x, 653.790, 1e-3);
    EXPECT_NEAR(first.center.y, 128.080, 1e-3);
    EXPECT_DOUBLE_EQ(first.radius, 56.7);
    // The file of size 0 gets no planet but is still counted, adding nothing to the hidden bytes.
    EXPECT_EQ(layout.hiddenCount, 1);
    EXPECT_EQ(layout.hiddenBytes, 0);
    // Planets and spacings fill 97 % of the circle: the last one ends there.
    const OrbitPlanet& last = layout.planets.back();
    // The first centre is half a slot from 12 o'clock, so twice its arc less its diameter is the
    // spacing. All six planets share it: (0.97 × 2π × 270 − 362.495) / 6 = 213.845.
    const double spacing = 2 * first.angle * 270 - first.radius * 2;
    EXPECT_NEAR(spacing, 213.845, 1e-3);
    EXPECT_NEAR(last.angle + (spacing + last.radius * 2) / 2 / 270, 0.97 * 2 * pi, 1e-9);
}

TEST(OrbitLayout, ShrinksPlanetsThatDoNotFitAndHidesTheRest) {
    TreeBuilder builder;
    for (int i = 0; i < 16; ++i) {
        builder.file(builder.root(), "f" + std::to_string(i), 100);
    }
    auto tree = builder.finish();
    const auto layout = OrbitLayout::compute(*builder.root(), 500, 300);
    EXPECT_DOUBLE_EQ(layout.orbitRadius, 90);
    // At most 14 planets are laid out, so two of the sixteen files, 200 bytes together, are
    // hidden.
    ASSERT_EQ(layout.planets.size(), 14u);
    EXPECT_EQ(layout.hiddenCount, 2);
    EXPECT_EQ(layout.hiddenBytes, 200);
    for (const auto& planet : layout.planets) {
        // At 0.42 × 90 the diameter would be 37.8, leaving about 1.4 pt between neighbours. The
        // planets shrink to 35.012 instead, which gives slots of 39.180 and a spacing of 4.168.
        EXPECT_NEAR(planet.radius * 2, 35.012, 1e-3);
    }
    const double spacing = 2 * layout.planets[0].angle * 90 - 35.012;
    EXPECT_NEAR(spacing, 4.168, 1e-3);
    // Neighbouring planets' arcs do not overlap.
    for (std::size_t i = 1; i < layout.planets.size(); ++i) {
        const double apart = (layout.planets[i].angle - layout.planets[i - 1].angle) * 90;
        EXPECT_GE(apart + 1e-9, layout.planets[i].radius + layout.planets[i - 1].radius);
    }
}

TEST(OrbitLayout, ASinglePlanetSitsJustRightOfSixOClock) {
    TreeBuilder builder;
    builder.file(builder.root(), "only", 1000);
    auto tree = builder.finish();
    const auto layout = OrbitLayout::compute(*builder.root(), 300, 150);
    EXPECT_DOUBLE_EQ(layout.orbitRadius, 60);
    ASSERT_EQ(layout.planets.size(), 1u);
    EXPECT_NEAR(layout.planets[0].radius * 2, 25.2, 1e-9);
    // One slot takes the whole 97 % of the circle, so its middle is at 0.97π, slightly short of
    // the half turn. That puts the centre 60 × sin(0.97π) = 5.646 pt right of the view's middle.
    EXPECT_NEAR(layout.planets[0].angle, 0.97 * pi, 1e-12);
    EXPECT_NEAR(layout.planets[0].center.x, 155.646, 1e-3);
    EXPECT_NEAR(layout.planets[0].center.y, 134.734, 1e-3);
}

TEST(OrbitLayout, OrbitRadiusHasAFloorOfSixty) {
    // The expected radii match 0.45 times the smaller of width − 240 and height − 100. A width of
    // 373 gives 59.85, which is raised to 60, while 380 gives 63. A NaN width must also end at the
    // floor and not spread into the layout.
    const struct {
        double width, height, radius;
    } cases[] = {
        {373, 1000, 60},
        {380, 1000, 63},
        {1000, 233, 60},
        {1000, 240, 63},
        {std::numeric_limits<double>::quiet_NaN(), 500, 60},
    };
    TreeBuilder builder;
    auto tree = builder.finish();
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height);
        EXPECT_NEAR(OrbitLayout::compute(*builder.root(), c.width, c.height).orbitRadius, c.radius,
                    1e-9);
    }
}

TEST(OrbitLayout, EmptyChildrenGiveNoPlanetsButCountAsHidden) {
    TreeBuilder builder;
    builder.file(builder.root(), "a", 0);
    builder.file(builder.root(), "b", 0);
    auto tree = builder.finish();
    const auto layout = OrbitLayout::compute(*builder.root(), 800, 600);
    // With a largest size of 0 there is nothing to scale against, so the children are dropped
    // while the sun keeps a real radius.
    EXPECT_TRUE(layout.planets.empty());
    EXPECT_EQ(layout.hiddenCount, 2);
    EXPECT_EQ(layout.hiddenBytes, 0);
    EXPECT_GT(layout.sunRadius, 0);

    TreeBuilder many;
    std::int64_t lastSix = 0;
    for (int i = 0; i < 20; ++i) {
        many.file(many.root(), "f" + std::to_string(i), 1000 - i);
        // Sizes fall from 1000 to 981, so the files from position 14 on are the smallest: 986 down
        // to 981, 5901 bytes in all.
        lastSix += i >= 14 ? 1000 - i : 0;
    }
    auto manyTree = many.finish();
    const auto twenty = OrbitLayout::compute(*many.root(), 800, 600);
    EXPECT_EQ(twenty.planets.size(), 14u);
    EXPECT_EQ(twenty.hiddenCount, 6);
    EXPECT_EQ(twenty.hiddenBytes, lastSix);
}

TEST(OrbitLayout, TinyPlanetsAreRaisedToTheMinimumDiameter) {
    TreeBuilder builder;
    builder.file(builder.root(), "big", 10000);
    builder.file(builder.root(), "tiny", 1);
    auto tree = builder.finish();
    const auto layout = OrbitLayout::compute(*builder.root(), 1000, 700);
    ASSERT_EQ(layout.planets.size(), 2u);
    // The square-root rule alone gives 0.01 × 113.4 = 1.134 pt, too small to see or hit, so the
    // diameter is raised to 10.
    EXPECT_DOUBLE_EQ(layout.planets[1].radius * 2, 10);
    EXPECT_FALSE(layout.planets[1].showsLabel);
}

TEST(OrbitLayout, LargeFolderPlanetsGetMoonsByChildPosition) {
    TreeBuilder builder;
    FileNode* folder = builder.folder(builder.root(), "folder");
    FileNode* ten = builder.file(folder, "ten", 10);
    FileNode* five = builder.file(folder, "five", 5);
    builder.file(folder, "zero", 0);
    builder.file(folder, "later", 0);
    builder.package(builder.root(), "Tool.app");
    builder.file(builder.root(), "file", 10);
    auto tree = builder.finish();
    const auto layout = OrbitLayout::compute(*builder.root(), 1000, 700);
    ASSERT_EQ(layout.planets.size(), 2u);  // the empty package is hidden
    // The folder's children sum to 15 against the file's 10, so it comes first.
    const OrbitPlanet& planet = layout.planets[0];
    ASSERT_EQ(planet.node, folder);
    // Children of size 0 get no moon, as they would have a radius of 0.
    ASSERT_EQ(planet.moons.size(), 2u);
    const double r = planet.radius;
    const double offset = std::max(0.22 * r, 8.0);
    EXPECT_EQ(planet.moons[0].node, ten);
    // Moons fan out in steps of 0.75 rad, the first one step before the planet's own angle and the
    // second right on it.
    EXPECT_DOUBLE_EQ(planet.moons[0].baseAngle, planet.angle - 0.75);
    // A moon is scaled by its share of the folder, not of the largest child, and is at most half
    // the planet's radius: √(10 / 15) × 56.7 / 2 = 23.15.
    EXPECT_DOUBLE_EQ(planet.moons[0].radius, std::sqrt(10.0 / 15.0) * r / 2);
    // Larger moons stand further out. Here that is 56.7 + 12.474 + 0.4 × 23.15 = 78.43, the 8 pt
    // minimum offset not being needed.
    EXPECT_DOUBLE_EQ(planet.moons[0].distance, r + offset + 0.4 * planet.moons[0].radius);
    EXPECT_EQ(planet.moons[1].node, five);
    EXPECT_DOUBLE_EQ(planet.moons[1].baseAngle, planet.angle);
    // The reach is the farthest edge of any moon from the planet's centre, since the largest moon
    // need not be the last.
    EXPECT_DOUBLE_EQ(planet.reach(), std::max(planet.moons[0].distance + planet.moons[0].radius,
                                              planet.moons[1].distance + planet.moons[1].radius));
    // A file planet has none, and its reach is its radius.
    EXPECT_TRUE(layout.planets[1].moons.empty());
    EXPECT_EQ(layout.planets[1].reach(), layout.planets[1].radius);
}

TEST(OrbitLayout, SmallFolderPlanetsAndPackagesHaveNoMoons) {
    TreeBuilder builder;
    builder.file(builder.root(), "huge", 1'000'000);
    FileNode* small = builder.folder(builder.root(), "small");
    builder.file(small, "inside", 100);
    FileNode* app = builder.package(builder.root(), "Tool.app");
    builder.file(app, "binary", 500'000);
    auto tree = builder.finish();
    const auto layout = OrbitLayout::compute(*builder.root(), 1000, 700);
    ASSERT_EQ(layout.planets.size(), 3u);
    for (const auto& planet : layout.planets) {
        EXPECT_TRUE(planet.moons.empty()) << planet.node->name();
    }
    // The small folder comes last with a radius of 5, well under 18.9. The package's radius is
    // about 40, so its lack of moons comes from being a package and not from its size.
    EXPECT_LE(layout.planets[2].radius, 0.07 * 270);
}

// A hand-made layout around (100, 100): a sun of radius 20, a planet of radius 6 at (200, 100)
// with one moon 10 pt above it at spin 0, and a planet of radius 10 at (100, 200).
OrbitLayout handLayout() {
    OrbitLayout layout;
    layout.center = {100, 100};
    layout.sunRadius = 20;
    layout.orbitRadius = 100;
    OrbitPlanet small;
    small.index = 0;
    small.center = {200, 100};
    small.radius = 6;
    // In order: no node, base angle 0, distance 10 and radius 3, which puts the moon at (200, 90)
    // before any spin.
    small.moons.push_back({nullptr, 0, 10, 3});
    OrbitPlanet larger;
    larger.index = 1;
    larger.center = {100, 200};
    larger.radius = 10;
    layout.planets = {small, larger};
    return layout;
}

TEST(OrbitLayout, HitTestChecksSunMoonsThenPlanetsInclusively) {
    const auto layout = handLayout();
    using Kind = OrbitLayout::Hit::Kind;
    // Moons are hit up to 3 pt beyond their edge, so (200, 84) is just reached from (200, 90). A
    // planet gets 4 pt of margin but at least 12 in all: radius 10 gives 14, radius 6 gives 12.
    // (200, 92) lies within both the moon and its planet, which shows that moons are tried first.
    const struct {
        const char* what;
        MapPoint point;
        double spin;
        Kind kind;
        int planet;
    } cases[] = {
        {"exactly at the sun's radius", {120, 100}, 0, Kind::sun, -1},
        {"just outside the sun", {120.01, 100}, 0, Kind::none, -1},
        {"the moon overlapping its planet wins", {200, 92}, 0, Kind::moon, -1},
        {"the moon's edge plus 3", {200, 84}, 0, Kind::moon, -1},
        {"the moon has turned away", {200, 84}, pi, Kind::none, -1},
        {"the moon turned to the right", {210, 100}, pi / 2, Kind::moon, -1},
        {"a radius-6 planet up to 12 pt", {200, 112}, 0, Kind::planet, 0},
        {"12.01 pt misses it", {200, 112.01}, 0, Kind::none, -1},
        {"a radius-10 planet up to 14 pt", {114, 200}, 0, Kind::planet, 1},
        {"14.01 pt misses it", {114.01, 200}, 0, Kind::none, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto hit = layout.hitTest(c.point, c.spin);
        EXPECT_EQ(hit.kind, c.kind);
        // The −1 in the other rows is a filler, so the index is compared for planet hits alone.
        if (c.kind == Kind::planet) {
            EXPECT_EQ(hit.planet.index, c.planet);
        }
    }
}

TEST(OrbitLayout, EmptyLayoutHitsOnlyTheOrigin) {
    const auto& empty = OrbitLayout::empty();
    // Centre and sun radius are both zero here, and the sun's edge is inclusive, so the origin
    // itself is at distance 0 ≤ 0.
    EXPECT_EQ(empty.hitTest({0, 0}, 0).kind, OrbitLayout::Hit::Kind::sun);
    EXPECT_EQ(empty.hitTest({0.01, 0}, 0).kind, OrbitLayout::Hit::Kind::none);
    EXPECT_EQ(empty.hitTest({300, 200}, 1).node(), nullptr);
}

TEST(OrbitSpin, TurnsOnceEveryEightySecondsFromTheReferenceDate) {
    const struct {
        double seconds, spin;
    } cases[] = {
        {0, 0}, {20, pi / 2}, {40, pi}, {80, 0}, {100, pi / 2}, {80 * 1e6 + 60, 1.5 * pi},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        // The angle is compared without wrapping, so a full 80 s must come back to 0 and not to
        // 2π. The row with a million turns checks that large times keep their precision.
        EXPECT_NEAR(orbitSpin(c.seconds), c.spin, 1e-9);
    }
    // 00:00:20 UTC on 1 January 2001 is a quarter turn.
    const auto date = std::chrono::system_clock::time_point(std::chrono::seconds(978'307'200 + 20));
    // The system clock counts from 1970, and 978,307,200 s lead from there to the reference date,
    // so the conversion must leave 20 s.
    EXPECT_NEAR(orbitSpin(secondsSinceReferenceDate(date)), pi / 2, 1e-9);
}

}  // namespace
}  // namespace velmora
