#pragma once

#include <cstdint>
#include <numbers>
#include <string>

#include "engine/system/tint.hpp"

// Plain geometry shared by the three maps: points and rectangles in the view's own points, origin
// at the top-left corner, y growing downwards. Map angles are radians, 0 at 12 o'clock, growing
// clockwise on screen. Free of any UI toolkit so layouts and hit tests run in plain tests.
namespace velmora {

struct MapPoint {
    double x = 0;
    double y = 0;

    friend bool operator==(const MapPoint&, const MapPoint&) = default;
};

struct MapRect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    double minX() const { return x; }
    double minY() const { return y; }
    double maxX() const { return x + width; }
    double maxY() const { return y + height; }
    double midX() const { return x + width / 2; }
    double midY() const { return y + height / 2; }

    // Left and top edges inside, right and bottom edges outside, so tiles that share an edge
    // never both contain a point.
    bool contains(MapPoint p) const { return p.x >= x && p.x < maxX() && p.y >= y && p.y < maxY(); }
    // The rectangle moved in by `d` on every side (out for a negative `d`).
    MapRect insetBy(double d) const { return {x + d, y + d, width - 2 * d, height - 2 * d}; }

    friend bool operator==(const MapRect&, const MapRect&) = default;
};

inline constexpr double fullTurn = 2 * std::numbers::pi;

// The point at map angle `radians` and distance `r` from `c`.
MapPoint pointAt(MapPoint c, double r, double radians);

// The map angle of the direction (dx, dy) from a centre, in [0, 2π): 0 straight up.
double mapAngle(double dx, double dy);

// Painting toolkits count arc angles in degrees from 3 o'clock, counter-clockwise on screen. These
// two are the only place where map angles are turned into that convention.
double arcDegrees(double mapRadians);
// The toolkit's signed sweep for a clockwise run of `mapRadians`.
double arcSweepDegrees(double mapRadians);

// The key under which a map caches its layout: the model's layout version and the view's size in
// whole points (truncated), "7-812x540". A resize within one point keeps the key.
std::string mapLayoutKey(std::int64_t layoutVersion, double width, double height);

// Yellowish and pale tints are too light for white text; the maps write dark text on them.
bool prefersDarkText(const Tint& tint);

}  // namespace velmora
