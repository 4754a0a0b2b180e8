/*
 * Works out the orbit mark's geometry and colours from a size and a turn, with every length a
 * share of the centred square's side; `orbitMarkTurn` makes that turn from elapsed time.
 */
#include "onboarding/orbit_mark_scene.hpp"

#include <algorithm>
#include <cmath>

#include "model/node_tint.hpp"

namespace velmora {

OrbitMarkScene orbitMarkScene(double width, double height, double turn) {
    OrbitMarkScene scene;
    const double side = std::max(std::min(width, height), 0.0);
    scene.square = {(width - side) / 2, (height - side) / 2, side, side};
    scene.lineWidth = 0.055 * side;
    scene.glowRadius = 0.5 * side;
    scene.centreDiameter = 0.12 * side;
    scene.centreShadowRadius = 0.04 * side;
    for (int i = 0; i < orbitMarkRingCount; ++i) {
        OrbitMarkRing& ring = scene.rings[i];
        ring.kind = allFileKinds[i];
        // Half a line width keeps a centred outer stroke inside the square. For a side of 100 the
        // line is 5.5 and the first insets are 2.75 and 10.175.
        const double inset = scene.lineWidth * (0.5 + 1.35 * i);
        ring.rect = {scene.square.x + inset, scene.square.y + inset,
                     std::max(side - 2 * inset, 0.0), std::max(side - 2 * inset, 0.0)};
        ring.arcFraction = 0.66 - 0.05 * i;
        const double direction = i % 2 == 0 ? 1.0 : -1.0;
        // Neighbouring rings turn opposite ways: at turn 0.25 ring 0 stands at 90 degrees, ring 1
        // at -43.
        ring.angleDegrees = 47.0 * i + direction * 360.0 * turn;
        ring.endColor = kindTint(ring.kind);
        ring.startColor = {ring.endColor.hue, ring.endColor.saturation + 0.024,
                           ring.endColor.brightness - 0.12};
    }
    return scene;
}

double orbitMarkTurn(double elapsedSeconds) {
    // Written negated so that NaN gives 0 too; 75 seconds give 0.25.
    if (!(elapsedSeconds > 0)) {
        return 0;
    }
    return std::fmod(elapsedSeconds, 60.0) / 60.0;
}

}  // namespace velmora
