#include "map/geometry/orbit_drawing.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace velmora {
namespace {

constexpr double pi = std::numbers::pi;

TEST(OrbitEmphasis, FollowsTheHoverAndTheFilter) {
    using orbit::HoverRelation;
    const struct {
        HoverRelation relation;
        bool matches;
        double body, label;
        bool ring;
        double scale;
    } cases[] = {
        {HoverRelation::planet, true, 1, 1, true, 1.08},
        {HoverRelation::planet, false, 0.15, 0.3, true, 1.08},
        {HoverRelation::moon, true, 1, 1, false, 1},
        {HoverRelation::moon, false, 0.15, 0.3, false, 1},
        {HoverRelation::other, true, 0.55, 1, false, 1},
        {HoverRelation::other, false, 0.15, 0.3, false, 1},
        {HoverRelation::nothing, true, 1, 1, false, 1},
        {HoverRelation::nothing, false, 0.15, 0.3, false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << static_cast<int>(c.relation) << " " << c.matches);
        const auto e = orbit::emphasis(c.relation, c.matches);
        EXPECT_EQ(e.bodyOpacity, c.body);
        EXPECT_EQ(e.labelOpacity, c.label);
        EXPECT_EQ(e.hoverRing, c.ring);
        EXPECT_EQ(e.scale, c.scale);
    }
}

TEST(OrbitEmphasis, ANewFilterFadesTheOpacitiesAndKeepsTheNewHover) {
    using orbit::HoverRelation;
    const auto shown = orbit::emphasis(HoverRelation::other, true);    // 0.55, 1
    const auto faded = orbit::emphasis(HoverRelation::planet, false);  // 0.15, 0.3, ring, 1.08
    const struct {
        double progress, body, label;
    } cases[] = {
        {0, 0.55, 1},    {0.5, 0.35, 0.65}, {1, 0.15, 0.3},
        {-0.1, 0.55, 1}, {1.1, 0.15, 0.3},  // a spring past either end is held there
    };
    for (const auto& c : cases) {
        const auto e = orbit::blendEmphasis(shown, faded, c.progress);
        EXPECT_NEAR(e.bodyOpacity, c.body, 1e-9) << c.progress;
        EXPECT_NEAR(e.labelOpacity, c.label, 1e-9) << c.progress;
        EXPECT_TRUE(e.hoverRing);
        EXPECT_EQ(e.scale, 1.08);
    }
}

TEST(OrbitEmphasis, TellsThePlanetItsMoonsAndOthersApart) {
    alignas(FileNode) char storage[3] = {};
    auto* planetNode = reinterpret_cast<FileNode*>(&storage[0]);
    auto* moonNode = reinterpret_cast<FileNode*>(&storage[1]);
    auto* otherNode = reinterpret_cast<FileNode*>(&storage[2]);
    OrbitPlanet planet;
    planet.node = planetNode;
    planet.moons.push_back({moonNode, 0, 10, 3});
    EXPECT_EQ(orbit::hoverRelation(planet, nullptr), orbit::HoverRelation::nothing);
    EXPECT_EQ(orbit::hoverRelation(planet, planetNode), orbit::HoverRelation::planet);
    EXPECT_EQ(orbit::hoverRelation(planet, moonNode), orbit::HoverRelation::moon);
    EXPECT_EQ(orbit::hoverRelation(planet, otherNode), orbit::HoverRelation::other);
}

OrbitLayout layoutWithPlanet(double angle, double radius) {
    OrbitLayout layout;
    layout.center = {500, 350};
    layout.sunRadius = 81;
    layout.orbitRadius = 270;
    OrbitPlanet planet;
    planet.angle = angle;
    planet.radius = radius;
    planet.center = pointAt(layout.center, 270, angle);
    layout.planets.push_back(planet);
    return layout;
}

TEST(OrbitDrawing, OpeningGrowsRingSunAndPlanetsFromTheCentre) {
    const auto layout = layoutWithPlanet(pi / 2, 40);
    const OrbitPlanet& planet = layout.planets[0];
    // reveal 0: everything sits at its starting size; the planet almost on the sun.
    EXPECT_DOUBLE_EQ(orbit::ringRadius(layout, 0), 0.6004 * 270);
    EXPECT_DOUBLE_EQ(orbit::sunDrawnRadius(layout, 0), 0.85 * 81);
    EXPECT_DOUBLE_EQ(orbit::planetDrawnRadius(planet, 0, 1), 0.001 * 40);
    EXPECT_FALSE(orbit::showsMoons(0));
    EXPECT_FALSE(orbit::showsLabels(0));
    const MapPoint start = orbit::planetDrawnCenter(layout, planet, 0);
    EXPECT_NEAR(std::hypot(start.x - 500, start.y - 350), 0.27, 1e-9);
    // reveal 1: the final places.
    const MapPoint done = orbit::planetDrawnCenter(layout, planet, 1);
    EXPECT_NEAR(done.x, planet.center.x, 1e-9);
    EXPECT_NEAR(done.y, planet.center.y, 1e-9);
    EXPECT_DOUBLE_EQ(orbit::ringRadius(layout, 1), 270);
    // reveal 1.05 in the spring's overshoot: 5 % beyond R, 1.25 % further along, drawn at
    // 1.05 r; the ring and the sun stay at full size; never beyond 1.1 r × scale.
    const MapPoint over = orbit::planetDrawnCenter(layout, planet, 1.05);
    const MapPoint expected = pointAt(layout.center, 270 * 1.05, pi / 2 * 1.0125);
    EXPECT_NEAR(over.x, expected.x, 1e-9);
    EXPECT_NEAR(over.y, expected.y, 1e-9);
    EXPECT_DOUBLE_EQ(orbit::planetDrawnRadius(planet, 1.05, 1), 1.05 * 40);
    EXPECT_DOUBLE_EQ(orbit::planetDrawnRadius(planet, 1.3, 1.08), 1.1 * 40 * 1.08);
    EXPECT_DOUBLE_EQ(orbit::ringRadius(layout, 1.05), 270);
    EXPECT_DOUBLE_EQ(orbit::sunDrawnRadius(layout, 1.05), 81);
    EXPECT_FALSE(orbit::showsMoons(0.6));
    EXPECT_TRUE(orbit::showsMoons(0.61));
    EXPECT_FALSE(orbit::showsLabels(0.9));
    EXPECT_TRUE(orbit::showsLabels(0.91));
}

TEST(OrbitDrawing, MoonsCircleTheDrawnPlanetAndBandsNeedSize) {
    const MapPoint moon = orbit::moonDrawnCenter({100, 100}, {nullptr, pi / 2, 20, 4}, pi / 2);
    EXPECT_NEAR(moon.x, 100, 1e-9);
    EXPECT_NEAR(moon.y, 120, 1e-9);
    EXPECT_FALSE(orbit::hasBands(34));
    EXPECT_TRUE(orbit::hasBands(34.01));
    // A body is lit from the sun: its gradient centre moves 0.45 r toward it.
    const MapPoint lit = orbit::litCenter({200, 100}, 10, {100, 100});
    EXPECT_NEAR(lit.x, 195.5, 1e-9);
    EXPECT_NEAR(lit.y, 100, 1e-9);
}

TEST(OrbitLabel, PlacesTheTwoLinesBesideThePlanet) {
    const MapRect canvas{0, 0, 1000, 700};
    const auto top = layoutWithPlanet(0, 40);
    const auto placed = orbit::placeLabel(top.planets[0], {500, 200}, {80, 14, 12.8}, canvas);
    EXPECT_EQ(placed.anchor, orbit::LabelPlacement::Anchor::center);
    EXPECT_DOUBLE_EQ(placed.x, 500);
    EXPECT_DOUBLE_EQ(placed.nameY, 127);
    EXPECT_DOUBLE_EQ(placed.sizeY, 142);

    const auto right = layoutWithPlanet(pi / 2, 40);
    const auto leading = orbit::placeLabel(right.planets[0], {960, 350}, {120, 14, 12.8}, canvas);
    EXPECT_EQ(leading.anchor, orbit::LabelPlacement::Anchor::leading);
    EXPECT_DOUBLE_EQ(leading.x, 874);
    EXPECT_DOUBLE_EQ(leading.nameY, 343);

    const auto left = layoutWithPlanet(3 * pi / 2, 40);
    const auto trailing = orbit::placeLabel(left.planets[0], {40, 350}, {120, 14, 12.8}, canvas);
    EXPECT_EQ(trailing.anchor, orbit::LabelPlacement::Anchor::trailing);
    EXPECT_DOUBLE_EQ(trailing.x, 126);

    const auto bottom = layoutWithPlanet(pi, 40);
    const auto below = orbit::placeLabel(bottom.planets[0], {500, 600}, {80, 14, 12.8}, canvas);
    EXPECT_EQ(below.anchor, orbit::LabelPlacement::Anchor::center);
    EXPECT_NEAR(below.nameY, 600 + 52 - 7 + 12, 1e-9);
    // A centred label near the left edge keeps 6 pt from it.
    const auto edge = orbit::placeLabel(top.planets[0], {10, 200}, {80, 14, 12.8}, canvas);
    EXPECT_DOUBLE_EQ(edge.x, 46);
}

// The line heights of the label's fonts with the desktop's body font at 14 pt.
constexpr orbit::LabelBox tallLabel{125, 21, 18.6};

TEST(OrbitLabel, StaysWhollyInsideTheCanvas) {
    using Anchor = orbit::LabelPlacement::Anchor;
    const struct {
        const char* name;
        double angle;
        MapPoint center;
        orbit::LabelBox box;
        MapRect canvas;
        Anchor anchor;
        bool belowCenter;  // the label's middle below the planet's centre
    } cases[] = {
        // Above the top planet there is no room: the label goes below it, toward the sun.
        {"top", 0.1, {560, 30}, {80, 14, 12.8}, {0, 0, 1000, 700}, Anchor::center, true},
        {"top, 14 pt", 0.1, {560, 30}, tallLabel, {0, 0, 1000, 700}, Anchor::center, true},
        {"bottom, 14 pt", pi, {500, 660}, tallLabel, {0, 0, 1000, 700}, Anchor::center, false},
        // A side label whose upper line would leave at the top turns to the planet's other side.
        {"top right", 1.0, {900, 15}, tallLabel, {0, 0, 1000, 700}, Anchor::trailing, true},
        {"right edge", pi / 2, {980, 350}, tallLabel, {0, 0, 1000, 700}, Anchor::leading, false},
        {"left edge", 3 * pi / 2, {20, 350}, tallLabel, {0, 0, 1000, 700}, Anchor::trailing, false},
        // Room on neither side of the planet: the label is moved in.
        {"short canvas", 0, {500, 18}, tallLabel, {0, 0, 1000, 42}, Anchor::center, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto layout = layoutWithPlanet(c.angle, 10);
        const OrbitPlanet& planet = layout.planets[0];
        const auto placed = orbit::placeLabel(planet, c.center, c.box, c.canvas);
        const MapRect& r = placed.bounds;
        EXPECT_GE(r.minX(), c.canvas.minX() + 6);
        EXPECT_LE(r.maxX(), c.canvas.maxX() - 6);
        EXPECT_GE(r.minY(), c.canvas.minY());
        EXPECT_LE(r.maxY(), c.canvas.maxY());
        EXPECT_EQ(placed.anchor, c.anchor);
        EXPECT_EQ(r.midY() > c.center.y, c.belowCenter);
        // The bounds are the lines as drawn, and the lines do not cover each other.
        EXPECT_NEAR(r.minY(), placed.nameY - c.box.nameHeight / 2, 1e-9);
        EXPECT_NEAR(r.maxY(), placed.sizeY + c.box.sizeHeight / 2, 1e-9);
        EXPECT_DOUBLE_EQ(r.width, c.box.width);
        EXPECT_GE(placed.sizeY - placed.nameY, (c.box.nameHeight + c.box.sizeHeight) / 2 - 1e-9);
    }
}

TEST(OrbitLabel, TurnsToThePlanetsOtherSideToKeepClearOfAPlacedLabel) {
    // Two small planets side by side at the bottom of the orbit, labelled below at 14 pt.
    const MapRect canvas{0, 0, 1000, 700};
    const auto first = layoutWithPlanet(pi - 0.05, 10);
    const auto second = layoutWithPlanet(pi + 0.2, 10);
    const MapPoint firstCenter{513, 620};
    const MapPoint secondCenter{446, 607};
    const auto a = orbit::placeLabel(first.planets[0], firstCenter, tallLabel, canvas);
    const auto alone = orbit::placeLabel(second.planets[0], secondCenter, tallLabel, canvas);
    ASSERT_GT(alone.bounds.midY(), secondCenter.y);
    ASSERT_LT(alone.bounds.minY(), a.bounds.maxY());  // below, the two would cover each other

    const MapRect placed[] = {a.bounds};
    const auto b = orbit::placeLabel(second.planets[0], secondCenter, tallLabel, canvas, placed);
    EXPECT_LT(b.bounds.maxY(), secondCenter.y - 10);  // above the planet
    EXPECT_GE(b.bounds.minY(), 0);
    EXPECT_TRUE(b.bounds.maxY() <= a.bounds.minY() || b.bounds.maxX() <= a.bounds.minX() ||
                b.bounds.minX() >= a.bounds.maxX());

    // Blocked on both sides the label keeps its own side.
    const MapRect everywhere[] = {canvas};
    const auto kept =
        orbit::placeLabel(second.planets[0], secondCenter, tallLabel, canvas, everywhere);
    EXPECT_EQ(kept.bounds, alone.bounds);
    // A clear label is where it would be with nothing placed.
    const MapRect farAway[] = {{0, 0, 50, 20}};
    const auto clear = orbit::placeLabel(first.planets[0], firstCenter, tallLabel, canvas, farAway);
    EXPECT_EQ(clear.bounds, a.bounds);
}

TEST(OrbitLabel, SlidesAlongItsSideWhereBothSidesAreTaken) {
    const MapRect canvas{0, 0, 1000, 700};
    const auto right = layoutWithPlanet(pi / 2, 10);
    const MapPoint center{700, 350};
    const auto alone = orbit::placeLabel(right.planets[0], center, tallLabel, canvas);
    // A label over the top of this one's place, and the whole sun's side of the planet taken.
    const MapRect taken[] = {{alone.bounds.x, alone.bounds.y - 30, alone.bounds.width, 40},
                             {0, 0, center.x - 60, 700}};
    const auto slid = orbit::placeLabel(right.planets[0], center, tallLabel, canvas, taken);
    EXPECT_TRUE(slid.isClear);
    EXPECT_EQ(slid.anchor, alone.anchor);
    EXPECT_DOUBLE_EQ(slid.bounds.x, alone.bounds.x);
    EXPECT_DOUBLE_EQ(slid.bounds.minY(), taken[0].maxY());  // down, just clear of it
    EXPECT_DOUBLE_EQ(slid.nameY - alone.nameY, slid.bounds.y - alone.bounds.y);
    // Taken all round, the label is not clear and is left out.
    const MapRect everywhere[] = {canvas};
    EXPECT_FALSE(
        orbit::placeLabel(right.planets[0], center, tallLabel, canvas, everywhere).isClear);
    EXPECT_TRUE(alone.isClear);
}

// Planets around a small orbit at 14 pt, their labels placed in the planets' order around the
// sun as the drawing does: no label that is drawn covers another or the sun, or leaves the canvas.
TEST(OrbitLabel, DrawnLabelsNeverCoverEachOtherOrTheSun) {
    const struct {
        const char* what;
        MapRect canvas;
        double orbit;
        int planets;
    } cases[] = {
        {"14 pt, smallest window", {0, 0, 385, 420}, 100, 9},
        {"14 pt, 1320 × 840", {0, 0, 556, 560}, 150, 14},
        {"12 pt, smallest window", {0, 0, 400, 440}, 110, 12},
        {"large", {0, 0, 1000, 700}, 270, 14},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const MapPoint sun{c.canvas.midX(), c.canvas.midY()};
        const double sunRadius = 0.3 * c.orbit;
        std::vector<MapRect> placed{
            {sun.x - sunRadius, sun.y - sunRadius, 2 * sunRadius, 2 * sunRadius}};
        int drawn = 0;
        for (int i = 0; i < c.planets; ++i) {
            const double angle = fullTurn * i / c.planets + 0.1;
            OrbitPlanet planet;
            planet.angle = angle;
            planet.radius = 14 - 0.5 * i;
            planet.center = pointAt(sun, c.orbit, angle);
            const auto label =
                orbit::placeLabel(planet, planet.center, tallLabel, c.canvas, placed);
            if (!label.isClear) {
                continue;
            }
            ++drawn;
            const MapRect& r = label.bounds;
            EXPECT_GE(r.minY(), c.canvas.minY());
            EXPECT_LE(r.maxY(), c.canvas.maxY());
            EXPECT_GE(r.minX(), c.canvas.minX() + 6);
            EXPECT_LE(r.maxX(), c.canvas.maxX() - 6);
            for (const MapRect& other : placed) {
                EXPECT_TRUE(r.maxX() <= other.minX() || other.maxX() <= r.minX() ||
                            r.maxY() <= other.minY() || other.maxY() <= r.minY())
                    << "planet " << i;
            }
            placed.push_back(r);
        }
        EXPECT_GE(drawn, c.planets / 2);
    }
}

TEST(OrbitLabel, CutsNamesOfTwentyFiveCharactersOrMore) {
    EXPECT_EQ(orbit::labelName("abcdefghijklmnopqrstuvwx"), "abcdefghijklmnopqrstuvwx");
    EXPECT_EQ(orbit::labelName("abcdefghijklmnopqrstuvwxy"), "abcdefghijklmnopqrstuv\u2026");
}

TEST(StarField, StartsFromTheSameSeedEveryFrame) {
    orbit::StarGenerator generator;
    EXPECT_DOUBLE_EQ(generator.next(), 0.5682303262874484);
    EXPECT_DOUBLE_EQ(generator.next(), 0.22546342853456736);
    EXPECT_DOUBLE_EQ(generator.next(), 0.4128383183851838);
    EXPECT_DOUBLE_EQ(generator.next(), 0.6303980494849384);

    const auto stars = orbit::starField(1000, 700);
    ASSERT_EQ(stars.size(), 140u);
    EXPECT_DOUBLE_EQ(stars[0].x, 0.5682303262874484 * 1000);
    EXPECT_DOUBLE_EQ(stars[0].y, 0.22546342853456736 * 700);
    EXPECT_DOUBLE_EQ(stars[0].diameter, 0.4128383183851838 * 1.3 + 0.5);
    EXPECT_DOUBLE_EQ(stars[0].opacity, 0.6303980494849384 * 0.35 + 0.1);
    // Positions scale with the canvas, sizes do not.
    const auto doubled = orbit::starField(2000, 1400);
    for (std::size_t i = 0; i < stars.size(); ++i) {
        EXPECT_DOUBLE_EQ(doubled[i].x, 2 * stars[i].x);
        EXPECT_DOUBLE_EQ(doubled[i].diameter, stars[i].diameter);
        EXPECT_GE(stars[i].opacity, 0.1);
        EXPECT_LT(stars[i].opacity, 0.45);
    }
}

}  // namespace
}  // namespace velmora

namespace velmora {
namespace {

// Every place a moon can be drawn, hovered or not, at any spin, lies inside its planet's sweep.
TEST(OrbitMoonSweeps, CoverEveryMoonAtEverySpin) {
    OrbitLayout layout;
    layout.center = {500, 350};
    OrbitPlanet withMoons;
    withMoons.center = {620, 300};
    withMoons.radius = 30;
    withMoons.moons = {{nullptr, 0.3, 48, 6}, {nullptr, 2.0, 48, 4}};
    OrbitPlanet bare;
    bare.center = {300, 400};
    bare.radius = 20;
    layout.planets = {withMoons, bare};

    const std::vector<MapRect> sweeps = orbit::moonSweeps(layout);
    ASSERT_EQ(sweeps.size(), 1U);  // a planet without moons changes nothing
    const MapRect& sweep = sweeps.front();
    for (double spin = 0; spin < 2 * pi; spin += 0.05) {
        for (const OrbitMoon& moon : withMoons.moons) {
            const MapPoint c = orbit::moonDrawnCenter(withMoons.center, moon, spin);
            // Hovered: 1.25 times the radius and a ring 2 pt out, 1.2 pt wide.
            const double reach = 1.25 * moon.radius + 2 + 0.6;
            EXPECT_TRUE(sweep.contains({c.x - reach, c.y - reach}));
            EXPECT_TRUE(sweep.contains({c.x + reach, c.y + reach}));
        }
    }
    EXPECT_TRUE(orbit::moonSweeps(OrbitLayout{}).empty());
}

TEST(OrbitMoonSweeps, FramesComeAsOftenAsTheFarthestMoonMovesHalfAPoint) {
    const auto layoutWithMoonAt = [](double distance) {
        OrbitLayout layout;
        OrbitPlanet planet;
        planet.moons = {{nullptr, 0, distance, 4}};
        layout.planets = {planet};
        return layout;
    };
    // 50 pt out, a moon covers 2π·50/80 ≈ 3.9 pt a second: half a point every 127 ms.
    EXPECT_EQ(orbit::moonFrameMilliseconds(layoutWithMoonAt(50)), 127);
    EXPECT_EQ(orbit::moonFrameMilliseconds(layoutWithMoonAt(5000)), 34);  // at most 30 a second
    EXPECT_EQ(orbit::moonFrameMilliseconds(layoutWithMoonAt(5)), 250);
    EXPECT_EQ(orbit::moonFrameMilliseconds(OrbitLayout{}), 250);
}

}  // namespace
}  // namespace velmora
