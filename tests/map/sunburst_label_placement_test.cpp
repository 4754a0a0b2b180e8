#include "map/geometry/sunburst_label_placement.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "map/geometry/label_text.hpp"

namespace velmora {
namespace {

constexpr double pi = std::numbers::pi;
const Tint blue{0.6, 0.6, 0.9};

// Letters a little wider than the ring rule's 7.5 pt, as the labels' semibold face has them.
LabelMetrics wideLetters() {
    return {[](std::string_view text) { return 7.6 * static_cast<double>(perceivedLength(text)); },
            10.2, 2.6};
}

// Whether a point lies in the band of `shape` (between its radii, within its angles).
bool inBand(const SunburstGeometry& geo, const SunburstShape& shape, MapPoint p) {
    const double dx = p.x - geo.center.x;
    const double dy = p.y - geo.center.y;
    const double d = std::hypot(dx, dy);
    double angle = mapAngle(dx, dy);
    while (angle < shape.start) {
        angle += fullTurn;
    }
    return d >= shape.innerRadius && d <= shape.outerRadius && angle <= shape.end;
}

// The whole text's box, level or bent along the arc, lies inside its band.
bool insideItsBand(const SunburstGeometry& geo, const SunburstShape& shape,
                   const SunburstLabelPlacement& label, const LabelMetrics& metrics) {
    const double width = metrics.width(label.text);
    if (label.style == SunburstLabelPlacement::Style::level) {
        return labelFitsBand(geo, shape, label.center, width + 2, metrics.height());
    }
    constexpr int steps = 24;
    for (int i = 0; i <= steps; ++i) {
        const double x = width * i / steps;
        for (const double y : {-metrics.ascent, metrics.descent}) {
            if (!inBand(geo, shape, label.arcPoint(geo, x, y))) {
                return false;
            }
        }
    }
    return true;
}

// The map of the default window: its rings' square is about 540 pt.
TEST(SunburstLabelPlacement, WideRingOneSegmentsShowWholeNamesInsideTheirBand) {
    const auto geo = SunburstGeometry::forSize(540, 540);
    const LabelMetrics metrics = wideLetters();
    const char* names[] = {"Videos", "Downloads", "Pictures", "Applications", "node_modules"};
    for (const double sweep : {pi / 2, 2 * pi / 3, pi}) {
        for (int step = 0; step < 24; ++step) {
            const double start = step * pi / 12;
            const auto shape = sunburstShape(geo, {nullptr, 1, start, start + sweep, 0}, 1, 0);
            ASSERT_TRUE(shape);
            for (const char* name : names) {
                SCOPED_TRACE(::testing::Message()
                             << name << " over " << sweep << " from " << start);
                const auto label = placeSunburstLabel(geo, *shape, 1, 1, true, name, blue, metrics);
                ASSERT_TRUE(label);
                EXPECT_EQ(label->text, name);
                EXPECT_TRUE(insideItsBand(geo, *shape, *label, metrics));
            }
        }
    }
}

TEST(SunburstLabelPlacement, StandsLevelWhereItFitsAndReadsLeftToRightAlongTheArc) {
    const auto geo = SunburstGeometry::forSize(540, 540);
    const LabelMetrics metrics = wideLetters();
    const struct {
        const char* where;
        double start, end;
        SunburstLabelPlacement::Style style;
        bool clockwise;
    } cases[] = {
        // Where the band runs across, the name stands level in the middle, as the rule has it.
        {"at 12 o'clock", -pi / 4 + 2 * pi, pi / 4 + 2 * pi, SunburstLabelPlacement::Style::level,
         true},
        {"at 6 o'clock", 3 * pi / 4, 5 * pi / 4, SunburstLabelPlacement::Style::level, true},
        // Where it runs up and down, a level name would cross into the next ring.
        {"at 3 o'clock", pi / 4, 3 * pi / 4, SunburstLabelPlacement::Style::alongArc, true},
        {"at 9 o'clock", 5 * pi / 4, 7 * pi / 4, SunburstLabelPlacement::Style::alongArc, true},
        {"at 5 o'clock", pi / 2, pi, SunburstLabelPlacement::Style::alongArc, false},
        {"at 7 o'clock", pi, 3 * pi / 2, SunburstLabelPlacement::Style::alongArc, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        // A shape's angles may run past a full turn, as the segments' never do: compare the
        // label's middle with the segment's.
        const double start = std::fmod(c.start, 2 * pi);
        const double end = start + (c.end - c.start);
        const auto shape = sunburstShape(geo, {nullptr, 1, start, end, 0}, 1, 0);
        ASSERT_TRUE(shape);
        const auto label = placeSunburstLabel(geo, *shape, 1, 1, true, "Downloads", blue, metrics);
        ASSERT_TRUE(label);
        EXPECT_EQ(label->style, c.style);
        if (c.style == SunburstLabelPlacement::Style::level) {
            const MapPoint middle = pointAt(
                geo.center, (shape->innerRadius + shape->outerRadius) / 2, (start + end) / 2);
            EXPECT_NEAR(label->center.x, middle.x, 1e-9);
            EXPECT_NEAR(label->center.y, middle.y, 1e-9);
            continue;
        }
        EXPECT_EQ(label->clockwise, c.clockwise);
        // The text's middle sits on the segment's middle angle.
        const double width = metrics.width("Downloads");
        const MapPoint middle = label->arcPoint(geo, width / 2, 0);
        EXPECT_NEAR(mapAngle(middle.x - geo.center.x, middle.y - geo.center.y), (start + end) / 2,
                    1e-9);
        // Read left to right, the letters' tops point away from the text's foot: outward on the
        // upper half, inward on the lower half.
        const MapPoint top = label->arcPoint(geo, width / 2, -metrics.ascent);
        const double topRadius = std::hypot(top.x - geo.center.x, top.y - geo.center.y);
        const double footRadius = std::hypot(middle.x - geo.center.x, middle.y - geo.center.y);
        EXPECT_EQ(topRadius > footRadius, c.clockwise);
    }
}

TEST(SunburstLabelPlacement, ShortensOnlyWhereNeitherWayFits) {
    const auto geo = SunburstGeometry::forSize(540, 540);
    const double mid = geo.innerRadius + SunburstGeometry::gap / 2 + geo.ringWidth / 2;
    const struct {
        const char* what;
        double letter;  // the width of every letter
        const char* name;
        const char* shown;  // nothing: shorter than the ring rule's cut
    } cases[] = {
        // An arc of 80 pt holds 10 characters by the ring rule, and the band holds them.
        {"cut by the ring rule", 7, "Photographs of 2019", "Photograp\u2026"},
        {"a short name whole", 7, "Music", "Music"},
        // Letters far wider than the rule's: cut further, until the text stays inside.
        {"letters too wide for the rule", 11, "WWWWWWWWWW", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const double sweep = 80 / mid;
        const double start = pi / 2 - sweep / 2;  // at 3 o'clock, running up and down
        const auto shape = sunburstShape(geo, {nullptr, 1, start, start + sweep, 0}, 1, 0);
        ASSERT_TRUE(shape);
        const LabelMetrics metrics{[letter = c.letter](std::string_view text) {
                                       return letter * static_cast<double>(perceivedLength(text));
                                   },
                                   10.2, 2.6};
        const auto label = placeSunburstLabel(geo, *shape, 1, 1, true, c.name, blue, metrics);
        ASSERT_TRUE(label);
        if (c.shown != nullptr) {
            EXPECT_EQ(label->text, c.shown);
        } else {
            EXPECT_LT(perceivedLength(label->text), 10U);
            EXPECT_TRUE(label->text.ends_with("\u2026"));
        }
        EXPECT_TRUE(insideItsBand(geo, *shape, *label, metrics));
    }
}

TEST(SunburstLabelPlacement, NoneWhereTheRingRuleGivesNone) {
    const auto geo = SunburstGeometry::forSize(540, 540);
    const auto shape = sunburstShape(geo, {nullptr, 3, 0, pi, 0}, 1, 0);
    ASSERT_TRUE(shape);
    EXPECT_FALSE(placeSunburstLabel(geo, *shape, 3, 1, true, "Videos", blue, wideLetters()));
    const auto ring1 = sunburstShape(geo, {nullptr, 1, 0, pi, 0}, 1, 0);
    ASSERT_TRUE(ring1);
    EXPECT_FALSE(placeSunburstLabel(geo, *ring1, 1, 0.9, true, "Videos", blue, wideLetters()));
    EXPECT_FALSE(placeSunburstLabel(geo, *ring1, 1, 1, false, "Videos", blue, wideLetters()));
}

}  // namespace
}  // namespace velmora
