#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "map/geometry/orbit_layout.hpp"

// Where the orbit drawing puts things in one frame: pure functions of the layout, the opening
// animation's progress (`reveal`, which a spring may carry slightly past 1) and the spin.
namespace velmora::orbit {

// The reveal the drawing works with: never 0, so nothing divides or vanishes entirely.
double drawnReveal(double reveal);
// The orbit ring grows from 0.6 R to R as the orbit opens.
double ringRadius(const OrbitLayout& layout, double reveal);
// The sun grows from 85 % to its full size.
double sunDrawnRadius(const OrbitLayout& layout, double reveal);
// While the orbit opens, planets swing out from the sun and turn from three quarters of their
// angle to their place. The planet's stored centre is the final one, used by the hit test.
MapPoint planetDrawnCenter(const OrbitLayout& layout, const OrbitPlanet& planet, double reveal);
// The drawn radius: grows with the reveal, never beyond 1.1 r, times the emphasis scale.
double planetDrawnRadius(const OrbitPlanet& planet, double reveal, double scale);
// A moon's centre around its planet's drawn centre, turned by `spin`.
MapPoint moonDrawnCenter(MapPoint planetCenter, const OrbitMoon& moon, double spin);
// Moons appear once the orbit is past 60 % open, labels past 90 %.
bool showsMoons(double reveal);
bool showsLabels(double reveal);
// Bands are painted across planets drawn larger than 34 pt.
bool hasBands(double drawnRadius);
// Where a lit body's gradient centre sits: moved from its centre toward the sun by 0.45 r.
MapPoint litCenter(MapPoint body, double radius, MapPoint sun);

// How the hover state and the kind filter change one planet.
enum class HoverRelation {
    nothing,  // nothing is hovered
    planet,   // the planet's own node
    moon,     // the node of one of its moons
    other,    // some other node
};
struct Emphasis {
    double bodyOpacity = 1;
    double labelOpacity = 1;
    bool hoverRing = false;
    double scale = 1;
};
Emphasis emphasis(HoverRelation relation, bool matchesFilter);
// Part of the way from one emphasis to another, as a new kind filter fades in: the opacities
// move with `progress` (held between 0 and 1); the hover ring and the scale are `to`'s.
Emphasis blendEmphasis(const Emphasis& from, const Emphasis& to, double progress);
HoverRelation hoverRelation(const OrbitPlanet& planet, const FileNode* hovered);

// A planet's two-line label beside it, kept 6 pt inside the canvas's left and right edges and,
// unless it is taller than the canvas, inside its top and bottom.
struct LabelPlacement {
    enum class Anchor { leading, trailing, center };
    Anchor anchor = Anchor::center;
    double x = 0;      // the anchor's x: left edge (leading), right edge (trailing) or middle
    double nameY = 0;  // the vertical middle of the name line
    double sizeY = 0;  // the vertical middle of the size line
    MapRect bounds;    // the text's width, from the name line's top to the size line's bottom
    // False where no place near the planet keeps the label whole and clear of the others: such
    // a label is left out rather than printed across another.
    bool isClear = true;
};
// The measured label: the wider line's width and each line's height in its own font.
struct LabelBox {
    double width = 0;
    double nameHeight = 0;
    double sizeHeight = 0;
};
// The label stands outward from the sun, beside or (at the top and bottom of the orbit) above or
// below the planet. Where it would leave the canvas at the top or bottom, or cover one of the
// `placed` rectangles (the labels drawn before, in the planets' order, and the sun), it goes to
// the planet's other side if it is whole and clear there; failing that it slides up or down on
// either side, by no more than its own height and never over its planet, to the nearest place
// that is whole and clear, or else stands beside the planet along the orbit, on one hand or the
// other. Where there is no such place it is not clear (`isClear`), and stands where it
// would have stood: the side that keeps it whole, or moved in (top first) when whole on neither.
// The lines stand 15 pt apart, or their average height where that is more. `drawnCenter` is the
// planet's drawn position.
LabelPlacement placeLabel(const OrbitPlanet& planet, MapPoint drawnCenter, const LabelBox& box,
                          const MapRect& canvas, std::span<const MapRect> placed = {});
// The name as written: whole below 25 characters, else its first 22 and "…".
std::string labelName(std::string_view displayName);

// What the turning moons change from one frame to the next once the orbit is open: for each
// planet with moons the square its moons sweep, hover ring and edge smoothing included. Empty
// when no planet has moons.
std::vector<MapRect> moonSweeps(const OrbitLayout& layout);
// The frame interval, in milliseconds, at which the farthest moon moves about half a point a
// frame (a turn takes 80 s): never under 34 (30 frames a second), never over 250; 250 when no
// planet has moons.
int moonFrameMilliseconds(const OrbitLayout& layout);

// The dark scheme's star field: the same 140 stars in every frame, from a fixed seed. Positions
// scale with the canvas, sizes do not.
struct Star {
    double x = 0;
    double y = 0;
    double diameter = 0;
    double opacity = 0;
};
inline constexpr int starCount = 140;
std::vector<Star> starField(double width, double height);

// The 64-bit linear congruential generator the star field draws from.
class StarGenerator {
  public:
    explicit StarGenerator(std::uint64_t seed = 42) : state_(seed) {}
    // The next number in [0, 1).
    double next();

  private:
    std::uint64_t state_;
};

}  // namespace velmora::orbit
