/*
 * Checks the scene heroScene computes from a width, a height and a time in seconds: stars, planets
 * on flattened orbits, their bands and moons. The scene splits its planets into those behind and
 * those in front, so most tests join the two lists with allPlanets and pick one by index with
 * planet. Expected places are recomputed here from the orbit formulas, mostly at 980 × 300. The
 * last tests cover the bounds a frame repaints and the fade by distance.
 */
#include "onboarding/solar_system_scene.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace velmora {
namespace {

std::vector<HeroPlacedPlanet> allPlanets(const HeroScene& scene) {
    // Returns copies, so it can be called on a scene that is only a temporary.
    std::vector<HeroPlacedPlanet> planets = scene.behind;
    planets.insert(planets.end(), scene.front.begin(), scene.front.end());
    return planets;
}

HeroPlacedPlanet planet(const std::vector<HeroPlacedPlanet>& planets, int index) {
    for (const auto& p : planets) {
        if (p.index == index) {
            return p;
        }
    }
    // The exception fails the test at once, where a default planet would only lead to confusing
    // mismatches later.
    throw std::logic_error("planet missing");
}

TEST(SolarSystemScene, StarsComeFromTheSeededGenerator) {
    const HeroScene scene = heroScene(980, 300, 0);
    // Worked out by hand from the MMIX constants and the seed 7.
    EXPECT_NEAR(scene.stars[0].square.x, 483.34802148863673, 1e-9);
    EXPECT_NEAR(scene.stars[0].square.y, 286.6978614125401, 1e-9);
    EXPECT_NEAR(scene.stars[0].square.width, 1.678548568347469, 1e-12);
    EXPECT_NEAR(scene.stars[0].opacity, 0.19546127894427628, 1e-12);
    EXPECT_NEAR(scene.stars[1].square.x, 261.05187558569014, 1e-9);
    EXPECT_NEAR(scene.stars[1].square.y, 41.52635377831757, 1e-9);
    // The field does not move with time.
    const HeroScene later = heroScene(980, 300, 1234.5);
    // Exact equality is meant: the time may not enter the star calculation at all.
    for (int i = 0; i < heroStarCount; ++i) {
        EXPECT_EQ(later.stars[i].square, scene.stars[i].square);
    }
}

TEST(SolarSystemScene, SameSizeAndTimeGiveTheSamePicture) {
    const HeroScene a = heroScene(700, 300, 8.25e8);
    const HeroScene b = heroScene(700, 300, 8.25e8);
    ASSERT_EQ(a.behind.size(), b.behind.size());
    for (std::size_t i = 0; i < a.behind.size(); ++i) {
        EXPECT_EQ(a.behind[i].index, b.behind[i].index);
        EXPECT_EQ(a.behind[i].body.centre, b.behind[i].body.centre);
    }
    EXPECT_EQ(a.front.size(), b.front.size());
}

TEST(SolarSystemScene, PlanetsStartAtTheirPhaseAndCompleteTheirOrbits) {
    const auto atZero = allPlanets(heroScene(980, 300, 0));
    ASSERT_EQ(atZero.size(), 7U);
    for (int i = 0; i < heroPlanetCount; ++i) {
        EXPECT_DOUBLE_EQ(planet(atZero, i).angle, heroPlanets()[i].phase) << i;
    }
    const auto innermost = planet(allPlanets(heroScene(980, 300, 25)), 0);
    // The innermost planet needs 25 seconds for a turn. The angle keeps growing and is not
    // wrapped, so after one turn it is the phase plus 2π.
    EXPECT_NEAR(innermost.angle, heroPlanets()[0].phase + 2 * std::numbers::pi, 1e-9);
    // The outermost makes 0.36 turns a minute, so one turn takes 60 / 0.36, about 166.7 seconds.
    const auto outermost = planet(allPlanets(heroScene(980, 300, 60 / 0.36)), 6);
    EXPECT_NEAR(outermost.angle, heroPlanets()[6].phase + 2 * std::numbers::pi, 1e-9);
}

TEST(SolarSystemScene, PlacesOnFlattenedOrbitsAndDrawsBehindThenFront) {
    const HeroScene scene = heroScene(980, 300, 0);
    EXPECT_DOUBLE_EQ(scene.orbitScale, 490 - 24);
    EXPECT_DOUBLE_EQ(scene.sunRadius, 51);
    const auto first = planet(allPlanets(scene), 0);
    // The first orbit is 93.2 wide from the centre and 0.3 of that, 27.96, high. At phase 0.6 the
    // planet stands at about (566.9, 165.8).
    const double rx = 0.2 * 466;
    EXPECT_NEAR(first.body.centre.x, 490 + rx * std::cos(0.6), 1e-9);
    EXPECT_NEAR(first.body.centre.y, 150 + 0.3 * rx * std::sin(0.6), 1e-9);
    // Planets shrink towards the back: k runs from 0.82 at the far point, where the sine is −1, to
    // 1 at the near one. Here it is about 0.961, which makes the radius about 20.2 instead of 21.
    const double k = 0.82 + 0.18 * (std::sin(0.6) + 1) / 2;
    EXPECT_NEAR(first.body.radius, 0.07 * 300 * k, 1e-9);
    for (const auto& p : scene.behind) {
        EXPECT_LT(p.depth, 0);
    }
    for (const auto& p : scene.front) {
        EXPECT_GE(p.depth, 0);
    }
    // Nearer planets come later in the list, so that painting in order lays them over the farther
    // ones.
    for (std::size_t i = 1; i < scene.front.size(); ++i) {
        EXPECT_LE(scene.front[i - 1].depth, scene.front[i].depth);
    }
}

TEST(SolarSystemScene, BandsOnlyOnPlanetsLargerThanATenthOfTheHeight) {
    for (double t = 0; t < 600; t += 7.5) {
        const auto planets = allPlanets(heroScene(980, 300, t));
        EXPECT_EQ(planet(planets, 3).bands.size(), 3U) << t;
        // Planets 1 and 5 are named in neither check; they only have to follow the size rule
        // below.
        for (int never : {0, 2, 4, 6}) {
            EXPECT_TRUE(planet(planets, never).bands.empty()) << never << " at " << t;
        }
        for (const auto& p : planets) {
            // 30 is a tenth of the height of 300. Depth changes the radius during an orbit, so the
            // rule is checked against the current radius at 80 moments.
            EXPECT_EQ(!p.bands.empty(), p.body.radius > 30) << p.index << " at " << t;
        }
    }
    const auto big = planet(allPlanets(heroScene(980, 300, 0)), 3);
    const double r = big.body.radius;
    EXPECT_NEAR(big.bands[0].y, big.body.centre.y - 0.38 * r, 1e-9);
    EXPECT_NEAR(big.bands[2].height, 0.11 * r, 1e-9);
    EXPECT_NEAR(big.bandOpacity, 0.08 * big.light, 1e-12);
}

TEST(SolarSystemScene, TinyBodiesAreNotDrawnAndTheirMoonsGoWithThem) {
    const auto planets = allPlanets(heroScene(400, 8, 0));
    EXPECT_FALSE(planet(planets, 6).drawn);  // 0.06 × 8 × k is at most 0.48
    // An undrawn planet stays in the list with drawn set to false; otherwise planet would throw
    // here.
    EXPECT_TRUE(planet(planets, 6).moons.empty());
    EXPECT_TRUE(planet(planets, 3).drawn);          // 1.2 × k
    EXPECT_TRUE(planet(planets, 3).moons.empty());  // 0.22 of it is below half a point
    const auto large = allPlanets(heroScene(980, 300, 0));
    EXPECT_EQ(planet(large, 3).moons.size(), 3U);
    EXPECT_EQ(planet(large, 0).moons.size(), 0U);
}

TEST(SolarSystemScene, MoonsCircleTheirPlanetAtTheirOwnAngle) {
    const auto p = planet(allPlanets(heroScene(980, 300, 10)), 1);
    ASSERT_EQ(p.moons.size(), 2U);
    const double r = p.body.radius;
    // Moon 1 is offset by 2.1 radians and runs 2.3 times as fast as its planet's own angle. For a
    // planet of radius 20 its orbit reaches 31 sideways and 13.95 up or down.
    const double phi = 2.1 * 1 + 2.3 * p.angle;
    EXPECT_NEAR(p.moons[1].centre.x, p.body.centre.x + 1.55 * r * std::cos(phi), 1e-9);
    EXPECT_NEAR(p.moons[1].centre.y, p.body.centre.y + 0.45 * 1.55 * r * std::sin(phi), 1e-9);
    EXPECT_NEAR(p.moons[1].radius, 0.22 * r, 1e-12);
    EXPECT_NEAR(p.moons[1].stops[1].color.saturation, 0.6 - 0.21, 1e-12);
}

}  // namespace
}  // namespace velmora

namespace velmora {
namespace {

// A frame repaints only the planets' squares: each must hold its planet, halo and moons.
TEST(SolarSystemScene, PlanetBoundsHoldThePlanetItsHaloAndItsMoons) {
    for (const double seconds : {0.0, 13.7, 95.2, 4000.0}) {
        const HeroScene scene = heroScene(980, 300, seconds);
        for (const HeroPlacedPlanet& placed : allPlanets(scene)) {
            const SceneRect bounds = heroPlanetBounds(placed);
            if (!placed.drawn) {
                // An empty square means that nothing is repainted for a planet that is not drawn.
                EXPECT_EQ(bounds.width, 0);
                continue;
            }
            std::vector<HeroBody> bodies = placed.moons;
            bodies.push_back(placed.body);
            for (const HeroBody& body : bodies) {
                // The halo ends at 1.35 radii, and moons have one too. Anything reaching outside
                // the bounds would be left stale when the planet moves on.
                const double halo = 1.35 * body.radius;
                EXPECT_LE(bounds.x, body.centre.x - halo);
                EXPECT_LE(bounds.y, body.centre.y - halo);
                EXPECT_GE(bounds.x + bounds.width, body.centre.x + halo);
                EXPECT_GE(bounds.y + bounds.height, body.centre.y + halo);
            }
        }
    }
}

TEST(SolarSystemScene, FadeIsWholeInsideClearOutsideAndLinearBetween) {
    EXPECT_EQ(heroFadeOpacity(0, 260, 520), 1);
    EXPECT_EQ(heroFadeOpacity(260, 260, 520), 1);
    // 390 lies halfway through the band: (520 − 390) / (520 − 260) = 0.5.
    EXPECT_DOUBLE_EQ(heroFadeOpacity(390, 260, 520), 0.5);
    EXPECT_EQ(heroFadeOpacity(520, 260, 520), 0);
    EXPECT_EQ(heroFadeOpacity(900, 260, 520), 0);
    // With equal radii that formula would divide by zero, so this case needs its own answer.
    EXPECT_EQ(heroFadeOpacity(300, 260, 260), 0);  // no band to fade across
}

}  // namespace
}  // namespace velmora
