#pragma once

#include <cstdint>
#include <vector>

#include "engine/tree/file_node.hpp"
#include "map/geometry/map_geometry.hpp"

namespace velmora {

// A child of a planet's folder circling the planet. The node is shared with the tree.
struct OrbitMoon {
    FileNode* node = nullptr;
    double baseAngle = 0;  // map angle around the planet's centre at spin 0
    double distance = 0;   // from the planet's centre to the moon's centre
    double radius = 0;
};

// One of the focus's largest children, standing on the orbit. The node is shared with the tree.
struct OrbitPlanet {
    FileNode* node = nullptr;
    int index = 0;     // position among the planets; the colour branch
    double angle = 0;  // map angle of the centre on the orbit
    MapPoint center;
    double radius = 0;
    std::vector<OrbitMoon> moons;  // at most three
    bool showsLabel = false;

    // How far the planet and its moons reach from its centre: where its label may start.
    double reach() const;
};

// The orbit picture of one focus in one view size: a sun in the middle, at most 14 planets on one
// circular orbit, and how many children (and bytes) got no planet. An immutable value; its nodes
// stay owned by the tree, so a view drops it when the model's layout version changes.
struct OrbitLayout {
    MapPoint center;
    double sunRadius = 0;
    double orbitRadius = 0;
    std::vector<OrbitPlanet> planets;
    std::int64_t hiddenCount = 0;
    std::int64_t hiddenBytes = 0;

    static constexpr int maximumPlanets = 14;
    static constexpr int maximumMoons = 3;

    // The layout of `focus` in a w × h view. Reads the focus's first 14 children and the first
    // three children of each folder planet; cannot fail.
    static OrbitLayout compute(const FileNode& focus, double width, double height);
    // No sun, no planets: only the point (0, 0) hits its sun.
    static const OrbitLayout& empty();

    struct Hit {
        enum class Kind { planet, moon, sun, none };
        Kind kind = Kind::none;
        OrbitPlanet planet;  // for `planet`
        OrbitMoon moon;      // for `moon`

        // The node hit: the planet's or the moon's; null for the sun and for nothing.
        FileNode* node() const;
    };

    // What lies under `p` with the moons turned by `spin` radians: the sun first, then every moon,
    // then every planet (comparisons include equality). Uses the final positions, not the ones the
    // opening animation draws.
    Hit hitTest(MapPoint p, double spin) const;
};

// The moons' spin at a moment given as seconds since 00:00:00 UTC on 1 January 2001: one turn
// every 80 s, the same for every view, so moons are hit where they are drawn.
double orbitSpin(double secondsSinceReferenceDate);

}  // namespace velmora
