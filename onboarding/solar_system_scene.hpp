#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/system/tint.hpp"
#include "onboarding/scene_geometry.hpp"

namespace velmora {

// The welcome screen's picture: a fixed star field, a sun and seven planets with moons on
// flattened orbits. A frame is a pure function of the canvas size and the time, so the same
// size and time always give the same picture and nothing carries over between frames.

// One planet of the constant table.
struct HeroPlanet {
    double orbit = 0;  // the orbit's horizontal radius as a share of the orbit scale
    double size = 0;   // radius as a share of the canvas height, before the depth scale
    double speed = 0;  // revolutions per minute
    double phase = 0;  // radians at time 0
    Tint tint;
    int moons = 0;
};

inline constexpr int heroPlanetCount = 7;
inline constexpr int heroStarCount = 90;

const std::array<HeroPlanet, heroPlanetCount>& heroPlanets();

// The star field's generator: a 64-bit linear congruential generator with the MMIX constants;
// each draw advances the state, then yields its top 31 bits as a share of 2^31, in [0, 1).
class HeroStarGenerator {
  public:
    explicit HeroStarGenerator(std::uint64_t seed = 7) : state_(seed) {}
    double next();

  private:
    std::uint64_t state_;
};

struct HeroStar {
    SceneRect square;  // the circle's bounding square, top-left at the drawn (x, y)
    double opacity = 0;
};

// Colour stops of a radial gradient, each a colour with an opacity.
struct HeroStop {
    Tint color;
    double opacity = 1;
};

// A body (planet or moon) ready to paint.
struct HeroBody {
    ScenePoint centre;
    double radius = 0;
    // Halo: from the first stop at 0.9 × radius to clear at 1.35 × radius.
    HeroStop halo;
    // Body: three stops evenly from the highlight to 1.7 × radius.
    ScenePoint highlight;
    std::array<HeroStop, 3> stops{};
};

struct HeroPlacedPlanet {
    int index = 0;       // row of the planet table
    double angle = 0;    // radians
    double depth = 0;    // sin(angle): below 0 behind the sun
    double light = 0;    // 0.75 behind ... 1 in front
    bool drawn = false;  // false when the radius is 0.5 point or less (its moons go too)
    HeroBody body;
    // The three bands, only on a planet whose radius exceeds a tenth of the canvas height.
    std::vector<SceneRect> bands;
    double bandOpacity = 0;
    std::vector<HeroBody> moons;  // only those drawn, in index order
};

struct HeroOrbitRing {
    double radiusX = 0;
    double radiusY = 0;
};

struct HeroScene {
    double width = 0;
    double height = 0;
    ScenePoint centre;
    double orbitScale = 0;
    double sunRadius = 0;
    std::array<HeroStar, heroStarCount> stars{};
    std::array<HeroOrbitRing, heroPlanetCount> orbits{};
    // Drawing order: behind the sun, then the sun, then in front; each by depth ascending. A
    // planet at depth exactly 0 is in front.
    std::vector<HeroPlacedPlanet> behind;
    std::vector<HeroPlacedPlanet> front;
};

// The frame of a `width` × `height` canvas at `seconds` since 1 January 2001.
HeroScene heroScene(double width, double height, double seconds);

// A moment at which planet `index` (a row of the table) stands at `angle` radians. A planet's
// globe (its size, light and shading, not its moons) depends on its angle alone.
double heroMomentAtAngle(int index, double angle);

// The square a planet, its halo and its moons with theirs cover; empty for a planet not drawn.
SceneRect heroPlanetBounds(const HeroPlacedPlanet& planet);

// How much of the picture shows at `distance` from the centre under a radial fade: whole within
// `solidRadius`, nothing from `clearRadius` on, linear between.
double heroFadeOpacity(double distance, double solidRadius, double clearRadius);

}  // namespace velmora
