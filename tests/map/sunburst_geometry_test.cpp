/*
 * Checks the geometry of a ring chart, from the size of the view to the text on a segment. Each
 * step feeds the next: forSize fixes the radii, sunburstShape combines them with a segment into a
 * band to draw, and sunburstLabel and labelFitsBand work on that band. A shape can be absent when
 * its sweep is too small, and a label when the band has no room for it. Angles are in radians,
 * clockwise from 12 o'clock, and hitTest uses the same angles to lead from a point back to a
 * segment.
 */
#include "map/geometry/sunburst_geometry.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace velmora {
namespace {

constexpr double pi = std::numbers::pi;

TEST(SunburstGeometry, RadiiFollowTheSmallerSideWithALowerBound) {
    // The outer radius is half the smaller side less 14, but at least 40: a side of 107 would give
    // 39.5. The inner radius is 0.27 of it, five rings share the rest, and the centre disc is 6 pt
    // narrower than the hole. For 500 that is 236, 63.72, 172.28 / 5 = 34.456 and 127.44 − 6 =
    // 121.44.
    const struct {
        double width, height, outer, inner, ring, disc, cx, cy;
    } cases[] = {
        {500, 500, 236, 63.72, 34.456, 121.44, 250, 250},
        {100, 100, 40, 10.8, 5.84, 15.6, 50, 50},
        {140, 140, 56, 15.12, 8.176, 24.24, 70, 70},
        {107, 107, 40, 10.8, 5.84, 15.6, 53.5, 53.5},
        {800, 500, 236, 63.72, 34.456, 121.44, 400, 250},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height);
        const auto geo = SunburstGeometry::forSize(c.width, c.height);
        EXPECT_NEAR(geo.outerRadius, c.outer, 1e-9);
        EXPECT_NEAR(geo.innerRadius, c.inner, 1e-9);
        EXPECT_NEAR(geo.ringWidth, c.ring, 1e-9);
        EXPECT_NEAR(geo.centerDiscSide(), c.disc, 1e-9);
        EXPECT_EQ(geo.center, (MapPoint{c.cx, c.cy}));
    }
}

// Three rings: ring 1 covers the full circle in two segments, ring 2 only its first half, and
// ring 5 one segment from 0 to π.
std::vector<SunburstSegment> fixtureSegments() {
    // The two ring-1 segments are not neighbours in the list, so a search cannot stop at the first
    // change of depth.
    return {
        {nullptr, 1, 0, pi, 0},
        {nullptr, 2, 0, pi / 2, 0},
        {nullptr, 5, 0, pi, 0},
        {nullptr, 1, pi, 2 * pi, 1},
    };
}

TEST(SunburstGeometry, HitTestFindsTheRingAndAngleWithInclusiveEdges) {
    const auto geo = SunburstGeometry::forSize(500, 500);
    const auto segments = fixtureSegments();
    using Kind = SunburstGeometry::Hit::Kind;
    const double c = 250;
    // The ring follows from the distance beyond the inner radius: 120 pt gives (120 − 63.72) /
    // 34.456 = 1.63, ring 2. At 242 pt the same sum is 5.17, so the 6 pt margin outside the chart
    // has to be counted as ring 5 and not as a sixth ring.
    const struct {
        const char* what;
        MapPoint point;
        Kind kind;
        int depth;
        double start;
    } cases[] = {
        {"70 pt right of the centre: ring 1 at π/2", {c + 70, c}, Kind::segment, 1, 0},
        {"the centre itself", {c, c}, Kind::center, 0, 0},
        {"just inside the inner radius", {c + 63.71, c}, Kind::center, 0, 0},
        {"exactly at the inner radius is ring 1", {c + 63.72, c}, Kind::segment, 1, 0},
        {"straight up hits the segment starting at 0", {c, c - 80}, Kind::segment, 1, 0},
        {"just left of up hits the one ending at 2π", {c - 1e-9, c - 80}, Kind::segment, 1, pi},
        {"ring 2 where it has no segment", {c - 120, c}, Kind::none, 0, 0},
        {"ring 3 is empty", {c + 140, c}, Kind::none, 0, 0},
        {"outer radius + 6 still counts as ring 5", {c + 242, c}, Kind::segment, 5, 0},
        {"outer radius + 6.01 hits nothing", {c + 242.01, c}, Kind::none, 0, 0},
        {"ring 5 left half is empty", {c - 230, c}, Kind::none, 0, 0},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.what);
        const auto hit = geo.hitTest(t.point, segments);
        EXPECT_EQ(hit.kind, t.kind);
        if (t.kind == Kind::segment) {
            EXPECT_EQ(hit.segment.depth, t.depth);
            // Both ring-1 segments have depth 1; the start angle tells which one was hit.
            EXPECT_EQ(hit.segment.start, t.start);
        }
    }
}

TEST(SunburstGeometry, AnglesRunClockwiseFromTwelveOClock) {
    const struct {
        double dx, dy, angle;
    } cases[] = {
        {0, -1, 0}, {1, 0, pi / 2}, {0, 1, pi}, {-1, 0, 3 * pi / 2}, {-1e-12, -1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.dx << "," << c.dy);
        const double angle = mapAngle(c.dx, c.dy);
        EXPECT_GE(angle, 0);
        EXPECT_LT(angle, 2 * pi);
        // A hair left of 12 o'clock the angle wraps to just under 2π, so the table's 0 does not
        // apply. Without the wrap it would be slightly negative and lie in no segment.
        if (c.dx < 0 && c.dx > -1e-6) {
            EXPECT_NEAR(angle, 2 * pi, 1e-9);
        } else {
            EXPECT_NEAR(angle, c.angle, 1e-12);
        }
    }
    // The way back from an angle to a point: a quarter turn from the top is straight right of the
    // centre.
    const MapPoint p = pointAt({100, 100}, 10, pi / 2);
    EXPECT_NEAR(p.x, 110, 1e-12);
    EXPECT_NEAR(p.y, 100, 1e-12);
    // The toolkit's 3 o'clock is a quarter turn on the map; a clockwise sweep is negative there.
    EXPECT_DOUBLE_EQ(arcDegrees(0), 90);
    EXPECT_DOUBLE_EQ(arcDegrees(pi / 2), 0);
    EXPECT_DOUBLE_EQ(arcSweepDegrees(pi), -180);
}

TEST(SunburstGeometry, ShapeLiftsTheHoveredBandAndKeepsEvenGaps) {
    const auto geo = SunburstGeometry::forSize(500, 500);
    const SunburstSegment segment{nullptr, 2, 0.5, 1.5, 0};
    const auto plain = sunburstShape(geo, segment, 1, 0);
    ASSERT_TRUE(plain);
    // The band starts 1.6 pt outside its ring's inner edge, at 99.776, and ends on the ring's
    // outer edge, at 132.632, so neighbouring rings are separated by one gap.
    EXPECT_NEAR(plain->innerRadius, 34.456 + 63.72 + 1.6, 1e-9);
    EXPECT_NEAR(plain->outerRadius, 2 * 34.456 + 63.72, 1e-9);
    EXPECT_EQ(plain->drawnInnerRadius, plain->innerRadius);
    // Each side gives up 0.8 pt, half the gap. Dividing by the radius makes the angle larger on
    // the inner edge, 0.00802 against 0.00603, so the gap between segments is equally wide all
    // along.
    EXPECT_NEAR(plain->outerStart, 0.5 + 0.8 / plain->outerRadius, 1e-12);
    EXPECT_NEAR(plain->innerEnd, 1.5 - 0.8 / plain->innerRadius, 1e-12);

    const auto lifted = sunburstShape(geo, segment, 1, sunburstHoverLift);
    ASSERT_TRUE(lifted);
    // Lifting moves the inner edge by 1.5 and the outer by 5, so the band also grows thicker. The
    // plain radii stay as they were, for code that must not follow the hover.
    EXPECT_NEAR(lifted->drawnInnerRadius, plain->innerRadius + 1.5, 1e-12);
    EXPECT_NEAR(lifted->drawnOuterRadius, plain->outerRadius + 5, 1e-12);
    EXPECT_EQ(lifted->innerRadius, plain->innerRadius);

    // A narrow segment's pull is capped at a fifth of its sweep.
    const auto narrow = sunburstShape(geo, {nullptr, 1, 1, 1.001, 0}, 1, 0);
    ASSERT_TRUE(narrow);
    // 0.8 pt at this radius would be about 0.008 rad, eight times the whole sweep, and the sides
    // would cross. With a fifth taken from each side, three fifths remain.
    EXPECT_NEAR(narrow->outerStart, 1 + 0.0002, 1e-12);
}

TEST(SunburstGeometry, RevealScalesAnglesAndDropsTinySweeps) {
    const auto geo = SunburstGeometry::forSize(500, 500);
    const auto half = sunburstShape(geo, {nullptr, 1, 1, 2, 0}, 0.5, 0);
    ASSERT_TRUE(half);
    // Start and end are both multiplied by the reveal, so the chart opens like a fan from 12
    // o'clock.
    EXPECT_DOUBLE_EQ(half->start, 0.5);
    EXPECT_DOUBLE_EQ(half->end, 1);
    // A sweep has to exceed 0.0008, the limit itself being dropped.
    EXPECT_FALSE(sunburstShape(geo, {nullptr, 1, 0, 0.0008, 0}, 1, 0));
    EXPECT_TRUE(sunburstShape(geo, {nullptr, 1, 0, 0.00081, 0}, 1, 0));
    // At reveal 0 everything has a sweep of 0.0001 × its angle.
    EXPECT_FALSE(sunburstShape(geo, {nullptr, 1, 0, 2 * pi, 0}, 0, 0));
}

TEST(SunburstGeometry, EmphasisFadesWhatTheFilterOrHoverLeavesOut) {
    // The filter is decided first: what does not match is 0.12 opaque and unlabelled whatever the
    // pointer does. What matches fades to 0.55 when something is hovered and it is off the path,
    // yet it may keep its label.
    const struct {
        bool matches, hovered, onPath;
        double opacity;
        bool label;
    } cases[] = {
        {true, false, false, 1.0, true},  {true, true, true, 1.0, true},
        {true, true, false, 0.55, true},  {false, false, false, 0.12, false},
        {false, true, true, 0.12, false}, {false, true, false, 0.12, false},
    };
    for (const auto& c : cases) {
        const auto e = sunburstEmphasis(c.matches, c.hovered, c.onPath);
        EXPECT_EQ(e.opacity, c.opacity);
        EXPECT_EQ(e.labelAllowed, c.label);
    }
}

TEST(SunburstGeometry, LabelFitsTheNameToTheArc) {
    const auto geo = SunburstGeometry::forSize(500, 500);
    const auto shape = sunburstShape(geo, {nullptr, 1, 0, 1.0, 0}, 1, 0);
    ASSERT_TRUE(shape);
    const Tint blue{0.6, 0.6, 0.9};
    // The arc at the middle radius is 1.0 × 81.748 pt, and at 7.5 pt a character it holds 10.
    // Longer names keep nine characters and the ellipsis takes the tenth place.
    const struct {
        const char* name;
        const char* shown;
    } cases[] = {
        {"nineteen-characters", "nineteen-\u2026"},
        {"ten-chars!", "ten-chars!"},
        {"eleven-char", "eleven-ch\u2026"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto label = sunburstLabel(geo, *shape, 1, 1, true, c.name, blue);
        ASSERT_TRUE(label);
        EXPECT_EQ(label->text, c.shown);
        // The label is centred on the middle angle, 0.5, and on the middle of the band, (65.32 +
        // 98.176) / 2 = 81.748.
        EXPECT_NEAR(label->center.x, 250 + std::sin(0.5) * 81.748, 1e-9);
        EXPECT_NEAR(label->center.y, 250 - std::cos(0.5) * 81.748, 1e-9);
        EXPECT_FALSE(label->dark);
    }
}

TEST(SunburstGeometry, LabelsNeedTheRevealRingRoomAndPermission) {
    const auto geo = SunburstGeometry::forSize(500, 500);
    const auto wide = sunburstShape(geo, {nullptr, 1, 0, 1.0, 0}, 1, 0);
    const Tint tint{0.6, 0.6, 0.9};
    // The reveal must be past 0.97, so labels appear when the rings have almost stopped moving.
    EXPECT_FALSE(sunburstLabel(geo, *wide, 1, 0.97, true, "name", tint));
    EXPECT_TRUE(sunburstLabel(geo, *wide, 1, 0.971, true, "name", tint));
    EXPECT_FALSE(sunburstLabel(geo, *wide, 1, 1, false, "name", tint));
    const auto deep = sunburstShape(geo, {nullptr, 3, 0, 1.0, 0}, 1, 0);
    // The arc in ring 3 is about 151 pt long, so it is the depth that rules the label out.
    EXPECT_FALSE(sunburstLabel(geo, *deep, 3, 1, true, "name", tint));
    // An arc must be longer than 78 pt.
    const double mid = 81.748;
    const auto exact = sunburstShape(geo, {nullptr, 1, 0, 77.99 / mid, 0}, 1, 0);
    EXPECT_FALSE(sunburstLabel(geo, *exact, 1, 1, true, "name", tint));
    const auto longer = sunburstShape(geo, {nullptr, 1, 0, 78.01 / mid, 0}, 1, 0);
    EXPECT_TRUE(sunburstLabel(geo, *longer, 1, 1, true, "name", tint));
    // A 100 pt map has rings of 5.84 pt: never a label.
    const auto small = SunburstGeometry::forSize(100, 100);
    // The full circle is about 91 pt long here, above the 78 pt limit, so the refusal comes from
    // the thin ring.
    const auto full = sunburstShape(small, {nullptr, 1, 0, 2 * pi, 0}, 1, 0);
    EXPECT_FALSE(sunburstLabel(small, *full, 1, 1, true, "name", tint));
}

TEST(SunburstGeometry, YellowishAndPaleTintsGetDarkText) {
    // Two separate rules give dark text: a yellowish hue with enough saturation, or a pale tint
    // that is also bright. The other rows each push one value to or past a limit, and a value on
    // its limit does not count: hues 0.08 and 0.22, saturation 0.30 for the first rule, saturation
    // 0.25 and brightness 0.80 for the second.
    const struct {
        Tint tint;
        bool dark;
    } cases[] = {
        {{0.13, 0.74, 0.98}, true},  {{0.08, 0.74, 0.98}, false}, {{0.22, 0.74, 0.98}, false},
        {{0.13, 0.30, 0.98}, false}, {{0.6, 0.24, 0.81}, true},   {{0.6, 0.25, 0.81}, false},
        {{0.6, 0.24, 0.80}, false},  {{0.69, 0.20, 0.80}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.tint.hue << " " << c.tint.saturation << " " << c.tint.brightness);
        EXPECT_EQ(prefersDarkText(c.tint), c.dark);
    }
}

TEST(SunburstGeometry, TracksSitInTheRingsLessTheGap) {
    const auto geo = SunburstGeometry::forSize(500, 500);
    // Track 0 belongs to ring 1: it runs along the middle of the drawn band, at 81.748, so a
    // stroke of the track width, 32.856, covers exactly that band.
    EXPECT_NEAR(geo.trackRadius(0), (63.72 + 1.6 + 63.72 + 34.456) / 2, 1e-9);
    EXPECT_NEAR(geo.trackWidth(), 34.456 - 1.6, 1e-9);
}

}  // namespace
}  // namespace velmora

namespace velmora {
namespace {

// Ring 1 of a 500 × 500 view runs from 65.32 to 98.18 pt around (250, 250).
TEST(SunburstGeometry, LabelsStayInsideTheirBand) {
    const auto geo = SunburstGeometry::forSize(500, 500);
    const double mid = (65.32 + 98.176) / 2;
    const double pi = std::numbers::pi;
    // The box is upright whatever the angle, so the band's depth of 32.856 pt limits its width at
    // 3 o'clock, where 40 is too much, and its height at 6 o'clock, where 40 is again too much.
    // The 60 pt box at 6 o'clock has its upper corners about 0.38 rad from the middle: inside a
    // segment reaching 0.6 to each side, outside one reaching 0.2.
    const struct {
        const char* what;
        double start, end;  // the ring-1 segment's angles
        double angle;       // where the label's centre sits on the middle radius
        double width, height;
        bool fits;
    } cases[] = {
        {"small, at 45 degrees", 0.2, 1.4, pi / 4, 20, 10, true},
        {"as wide as the band is deep, at 3 o'clock", 0.5, 2.6, pi / 2, 40, 14, false},
        {"along the ring at 6 o'clock", pi - 0.6, pi + 0.6, pi, 60, 14, true},
        {"wider than its segment at 6 o'clock", pi - 0.2, pi + 0.2, pi, 60, 14, false},
        {"taller than the band", pi - 0.6, pi + 0.6, pi, 20, 40, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto shape = sunburstShape(geo, {nullptr, 1, c.start, c.end, 0}, 1, 0);
        ASSERT_TRUE(shape);
        const MapPoint centre = pointAt(geo.center, mid, c.angle);
        EXPECT_EQ(labelFitsBand(geo, *shape, centre, c.width, c.height), c.fits);
    }
}

}  // namespace
}  // namespace velmora
