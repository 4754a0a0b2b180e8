#pragma once

#include <array>

#include "engine/system/tint.hpp"
#include "engine/tree/file_kind.hpp"
#include "onboarding/scene_geometry.hpp"

namespace velmora {

// The program's mark: seven orbit arcs, one per kind of file but "other", around a bright
// centre. The scene is everything the painter needs, as a pure function of the offered size and
// how far the arcs have turned.

inline constexpr int orbitMarkRingCount = 7;

struct OrbitMarkRing {
    FileKind kind = FileKind::video;
    SceneRect rect;           // the ring's circle: the square inset on every side
    double arcFraction = 0;   // the drawn share of the circle, from its rightmost point
    double angleDegrees = 0;  // clockwise turn about the square's centre
    Tint startColor;          // at the ring's left edge
    Tint endColor;            // at its right edge: the kind's own colour
};

struct OrbitMarkScene {
    SceneRect square;       // side s, the smaller of the offered sides, centred
    double lineWidth = 0;   // 0.055 × s
    double glowRadius = 0;  // the accent-coloured glow fades out at 0.5 × s
    std::array<OrbitMarkRing, orbitMarkRingCount> rings{};
    double centreDiameter = 0;      // 0.12 × s, white
    double centreShadowRadius = 0;  // 0.04 × s
};

// The mark in a `width` × `height` frame. `turn` is the share of a full turn the arcs have made
// (0 at rest): even-indexed rings turn clockwise and odd-indexed ones anticlockwise, each from
// its own resting angle of 47° × index.
OrbitMarkScene orbitMarkScene(double width, double height, double turn = 0);

// The turn of an animated mark `elapsedSeconds` after it came on screen: one turn a minute,
// constant rate, starting over every minute.
double orbitMarkTurn(double elapsedSeconds);

}  // namespace velmora
