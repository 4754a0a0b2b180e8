/*
 * Computes the solar system picture for one moment as plain geometry and colours, with no
 * painting. `heroScene` places each planet of the fixed table on its flattened orbit, lights it
 * and its moons from the centre through `litBody`, and sorts the planets into those behind the sun
 * and those in front. The functions after it work from the same numbers: one finds the moment a
 * planet reaches an angle, one bounds a placed planet, and one gives the opacity of a fade.
 */
#include "onboarding/solar_system_scene.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace velmora {
namespace {

constexpr double pi = std::numbers::pi;

// The gradient centre of a lit body: moved towards the sun by 0.45 of its radius; the distance
// is at least 1 so a body on the sun's centre does not divide by zero.
ScenePoint highlightPoint(ScenePoint body, double radius, ScenePoint sun) {
    const double dx = sun.x - body.x;
    const double dy = sun.y - body.y;
    const double distance = std::max(std::hypot(dx, dy), 1.0);
    // A body of radius 20 lying 100 to the right of the sun has its highlight 0.45 × 20 = 9 to the
    // left of its centre. On the sun's centre both differences are 0 and the highlight stays in
    // the middle.
    return {body.x + dx / distance * 0.45 * radius, body.y + dy / distance * 0.45 * radius};
}

HeroBody litBody(ScenePoint centre, double radius, Tint tint, double opacity, ScenePoint sun) {
    HeroBody body;
    body.centre = centre;
    body.radius = radius;
    body.halo = {tint, 0.32 * opacity};
    body.highlight = highlightPoint(centre, radius, sun);
    // From a pale, fully bright tint through the body's own to a darker one. Saturation 0.55 and
    // brightness 0.8 give saturations of about 0.19, 0.55 and 0.63 and brightnesses of 1, 0.8 and
    // 0.38; the limits keep the dark stop within 0 to 1.
    body.stops = {{
        {{tint.hue, 0.35 * tint.saturation, 1.0}, opacity},
        {tint, opacity},
        {{tint.hue, std::min(tint.saturation + 0.084, 1.0), std::max(tint.brightness - 0.42, 0.0)},
         opacity},
    }};
    return body;
}

}  // namespace

const std::array<HeroPlanet, heroPlanetCount>& heroPlanets() {
    static const std::array<HeroPlanet, heroPlanetCount> planets = {{
        {0.2, 0.07, 2.4, 0.6, {0.38, 0.55, 0.8}, 0},
        {0.31, 0.115, 1.6, 2.4, {0.62, 0.6, 0.96}, 2},
        {0.43, 0.09, 1.2, 4.2, {0.96, 0.58, 0.95}, 1},
        {0.55, 0.15, 0.85, 1.3, {0.5, 0.62, 0.84}, 3},
        {0.68, 0.08, 0.62, 5.4, {0.13, 0.7, 0.98}, 1},
        {0.8, 0.105, 0.48, 3.3, {0.76, 0.5, 0.92}, 2},
        {0.92, 0.06, 0.36, 0.2, {0.05, 0.66, 0.97}, 0},
    }};
    return planets;
}

double HeroStarGenerator::next() {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;  // wraps modulo 2^64
    // The shift leaves the upper 31 bits and the divisor is 2^31, so the result is at least 0 and
    // always below 1.
    return static_cast<double>(state_ >> 33) / 2147483648.0;
}

HeroScene heroScene(double width, double height, double seconds) {
    HeroScene scene;
    scene.width = width;
    scene.height = height;

    HeroStarGenerator generator;
    // Each star takes four numbers in a fixed order, so one more draw in this loop would change
    // the stars that follow. Nothing here depends on `seconds`.
    for (HeroStar& star : scene.stars) {
        const double x = generator.next() * width;
        const double y = generator.next() * height;
        const double diameter = 0.5 + 1.3 * generator.next();
        star.opacity = 0.1 + 0.35 * generator.next();
        star.square = {x, y, diameter, diameter};
    }

    scene.centre = {width / 2, height / 2};
    // In an 800 × 400 scene this is 400 − 32 = 368, and the outermost orbit, at 0.92, reaches
    // about 339 from the centre.
    scene.orbitScale = width / 2 - 0.08 * height;
    scene.sunRadius = 0.17 * height;
    const ScenePoint c = scene.centre;

    const auto& planets = heroPlanets();
    for (int index = 0; index < heroPlanetCount; ++index) {
        const HeroPlanet& planet = planets[index];
        const double rx = planet.orbit * scene.orbitScale;
        const double ry = 0.3 * rx;
        scene.orbits[index] = {rx, ry};

        HeroPlacedPlanet placed;
        placed.index = index;
        // Speed counts turns a minute: at 2.4 a planet comes round every 25 seconds.
        placed.angle = 2 * pi * planet.speed * (seconds / 60) + planet.phase;
        // With y pointing down, a positive sine is both lower in the picture and nearer: −1 is the
        // far end of the orbit, 1 the near end.
        placed.depth = std::sin(placed.angle);
        // Runs from 0.82 at the far end to 1 at the near end.
        const double depthScale = 0.82 + 0.18 * (placed.depth + 1) / 2;
        const double radius = planet.size * height * depthScale;
        const ScenePoint point = {c.x + rx * std::cos(placed.angle),
                                  c.y + ry * std::sin(placed.angle)};
        placed.light = 0.75 + 0.25 * (placed.depth + 1) / 2;
        placed.drawn = radius > 0.5;
        placed.body = litBody(point, radius, planet.tint, placed.light, c);
        // The limit applies to the radius after depth scaling: size 0.15 is above it all the way
        // round, while size 0.115 has bands only from a depth of about −0.45 upwards.
        if (placed.drawn && radius > 0.1 * height) {
            for (const double top : {-0.38, 0.08, 0.46}) {
                placed.bands.push_back(
                    {point.x - radius, point.y + top * radius, 2 * radius, 0.11 * radius});
            }
            placed.bandOpacity = 0.08 * placed.light;
        }
        if (placed.drawn) {
            const double moonRadius = 0.22 * radius;
            const Tint moonTint = {planet.tint.hue, std::max(planet.tint.saturation - 0.21, 0.08),
                                   std::min(planet.tint.brightness + 0.075, 1.0)};
            for (int j = 0; j < planet.moons && moonRadius > 0.5; ++j) {
                // Moons of one planet are 2.1 radians apart and circle 2.3 times as fast as the
                // planet itself.
                const double phi = 2.1 * j + 2.3 * placed.angle;
                const ScenePoint q = {point.x + 1.55 * radius * std::cos(phi),
                                      point.y + 0.45 * 1.55 * radius * std::sin(phi)};
                placed.moons.push_back(litBody(q, moonRadius, moonTint, 1.0, c));
            }
        }
        (placed.depth < 0 ? scene.behind : scene.front).push_back(std::move(placed));
    }
    // Farthest first, so that painting in list order lets nearer planets cover farther ones.
    const auto byDepth = [](const HeroPlacedPlanet& a, const HeroPlacedPlanet& b) {
        return a.depth < b.depth;
    };
    std::stable_sort(scene.behind.begin(), scene.behind.end(), byDepth);
    std::stable_sort(scene.front.begin(), scene.front.end(), byDepth);
    return scene;
}

double heroMomentAtAngle(int index, double angle) {
    const HeroPlanet& planet = heroPlanets()[static_cast<std::size_t>(index)];
    // The angle formula of `heroScene` solved for seconds. For the first planet, one full turn
    // past its phase gives 60 / 2.4 = 25. An angle below the phase gives a negative moment.
    return (angle - planet.phase) * 60 / (2 * pi * planet.speed);
}

SceneRect heroPlanetBounds(const HeroPlacedPlanet& planet) {
    if (!planet.drawn) {
        return {};
    }
    // The halo reaches 1.35 r; a moon circles at 1.55 r, its halo 1.35 × 0.22 r beyond that.
    double half = 1.35 * planet.body.radius;
    for (const HeroBody& moon : planet.moons) {
        half = std::max({half, std::abs(moon.centre.x - planet.body.centre.x) + 1.35 * moon.radius,
                         std::abs(moon.centre.y - planet.body.centre.y) + 1.35 * moon.radius});
    }
    half += 1;  // edge smoothing
    return {planet.body.centre.x - half, planet.body.centre.y - half, 2 * half, 2 * half};
}

double heroFadeOpacity(double distance, double solidRadius, double clearRadius) {
    if (!(distance > solidRadius)) {
        return 1;
    }
    // A clear radius no larger than the solid one makes a hard edge, and testing it here keeps the
    // division below from having a zero divisor. With radii 100 and 200, a distance of 150 gives
    // 0.5.
    if (!(clearRadius > solidRadius) || distance >= clearRadius) {
        return 0;
    }
    return (clearRadius - distance) / (clearRadius - solidRadius);
}

}  // namespace velmora
