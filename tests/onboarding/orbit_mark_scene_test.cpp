/*
 * Pins the geometry, turning and colours that orbitMarkScene works out for a frame's width, height
 * and turn, without painting anything. The expected numbers are written out as plain fractions of
 * the square or multiples of the line width, so a changed proportion fails here. orbitMarkTurn,
 * which turns seconds into the fraction of a turn, is tested on its own.
 */
#include "onboarding/orbit_mark_scene.hpp"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(OrbitMarkScene, RingsAreInsetByStepsOfTheLineWidthWithShorterArcs) {
    const OrbitMarkScene scene = orbitMarkScene(100, 100);
    EXPECT_DOUBLE_EQ(scene.lineWidth, 5.5);
    const double insets[] = {0.5, 1.85, 3.2, 4.55, 5.9, 7.25, 8.6};
    const double arcs[] = {0.66, 0.61, 0.56, 0.51, 0.46, 0.41, 0.36};
    for (int i = 0; i < orbitMarkRingCount; ++i) {
        const OrbitMarkRing& ring = scene.rings[i];
        EXPECT_EQ(ring.kind, allFileKinds[i]);
        // Ring 1 starts at 5.5 × 1.85 = 10.175 and, with that inset on both sides, is 100 − 20.35
        // = 79.65 wide.
        EXPECT_NEAR(ring.rect.x, 5.5 * insets[i], 1e-9) << i;
        EXPECT_NEAR(ring.rect.width, 100 - 2 * 5.5 * insets[i], 1e-9) << i;
        EXPECT_NEAR(ring.arcFraction, arcs[i], 1e-12) << i;
        EXPECT_DOUBLE_EQ(ring.angleDegrees, 47.0 * i) << i;
    }
}

TEST(OrbitMarkScene, InnermostRingHidesUnderTheCentre) {
    const OrbitMarkScene scene = orbitMarkScene(200, 200);
    const double radius = scene.rings[6].rect.width / 2;
    EXPECT_NEAR(radius, 0.027 * 200, 1e-9);
    // The stroke reaches half a line width beyond the radius: 5.4 + 5.5 = 10.9, just under the
    // centre's 12.
    EXPECT_LT(radius + scene.lineWidth / 2, scene.centreDiameter / 2);
    EXPECT_DOUBLE_EQ(scene.centreDiameter, 24);
}

TEST(OrbitMarkScene, EvenRingsTurnClockwiseAndOddRingsAnticlockwise) {
    const OrbitMarkScene scene = orbitMarkScene(64, 64, 0.25);
    for (int i = 0; i < orbitMarkRingCount; ++i) {
        // A quarter turn is 90 degrees, and angles are not wrapped into 0 to 360: ring 1 stands at
        // 47 − 90 = −43.
        const double expected = 47.0 * i + (i % 2 == 0 ? 90.0 : -90.0);
        EXPECT_DOUBLE_EQ(scene.rings[i].angleDegrees, expected) << i;
    }
}

TEST(OrbitMarkScene, TurnsOnceAMinute) {
    EXPECT_DOUBLE_EQ(orbitMarkTurn(0), 0);
    EXPECT_DOUBLE_EQ(orbitMarkTurn(15), 0.25);
    EXPECT_DOUBLE_EQ(orbitMarkTurn(75), 0.25);
    // A time before the start is held at 0 instead of wrapping round to 0.95.
    EXPECT_DOUBLE_EQ(orbitMarkTurn(-3), 0);
}

TEST(OrbitMarkScene, NonSquareFrameCentresASquareOfTheSmallerSide) {
    const OrbitMarkScene wide = orbitMarkScene(200, 100);
    EXPECT_EQ(wide.square, (SceneRect{50, 0, 100, 100}));
    const OrbitMarkScene tall = orbitMarkScene(22, 40);
    EXPECT_EQ(tall.square, (SceneRect{0, 9, 22, 22}));
    EXPECT_EQ(tall.rings[0].rect.centre(), (ScenePoint{11, 20}));
}

TEST(OrbitMarkScene, RingColorsRunFromADarkerShadeToTheKindColor) {
    const OrbitMarkScene scene = orbitMarkScene(64, 64);
    EXPECT_EQ(scene.rings[0].endColor, (Tint{0.96, 0.62, 0.95}));
    EXPECT_NEAR(scene.rings[0].startColor.saturation, 0.644, 1e-12);
    EXPECT_NEAR(scene.rings[0].startColor.brightness, 0.83, 1e-12);
    EXPECT_EQ(scene.rings[5].endColor, (Tint{0.4, 0.6, 0.8}));
    EXPECT_NEAR(scene.rings[5].startColor.brightness, 0.68, 1e-12);
}

}  // namespace
}  // namespace velmora
