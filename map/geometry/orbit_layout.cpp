/*
 * Places a folder's largest children as planets on one circle around a sun, gives big enough
 * folders moons, and maps points back to them. compute() takes the orbit radius from the view
 * size, turns byte sizes into diameters, squeezes or spreads them to fill the orbit, then has
 * moonsOf() add the moons. Moons are stored at their rest angles and hitTest() takes the spin
 * separately, so one layout serves the whole rotation. Children must come largest first: the first
 * planet sets the scale for the others, and the hidden totals start where the planets end.
 */
#include "map/geometry/orbit_layout.hpp"

#include <algorithm>
#include <cmath>

namespace velmora {
namespace {

double distance(MapPoint a, MapPoint b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

std::vector<OrbitMoon> moonsOf(const FileNode& node, double angle, double radius,
                               double orbitRadius) {
    std::vector<OrbitMoon> moons;
    // The size check also protects the division by node.size() below. The negated comparison turns
    // away a NaN radius.
    if (!node.isDirectory() || node.isPackage() || !(radius > 0.07 * orbitRadius) ||
        node.size() <= 0) {
        return moons;
    }
    const double offset = std::max(0.22 * radius, 8.0);
    const auto children = node.children();
    const std::size_t count = std::min<std::size_t>(children.size(), OrbitLayout::maximumMoons);
    for (std::size_t k = 0; k < count; ++k) {
        FileNode* child = children[k];
        if (child->size() <= 0) {
            // A child of size 0 keeps its position, so base angles stay 0.75 rad apart.
            continue;
        }
        // The square root makes a moon's area follow its share of the bytes. With a planet radius
        // of 40, a child holding a quarter of them gets 0.5 * 40 / 2 = 10 and a distance of 40 +
        // 8.8 + 4 = 52.8.
        const double mr = std::max(
            std::sqrt(static_cast<double>(child->size()) / static_cast<double>(node.size())) *
                radius / 2,
            2.5);
        moons.push_back(
            {child, angle - 0.75 + 0.75 * static_cast<double>(k), radius + offset + 0.4 * mr, mr});
    }
    return moons;
}

}  // namespace

double OrbitPlanet::reach() const {
    if (moons.empty()) {
        return radius;
    }
    // The planet's own radius can be left out here, because moonsOf() puts every moon's centre
    // beyond it.
    double result = moons.front().distance + moons.front().radius;
    for (const OrbitMoon& moon : moons) {
        result = std::max(result, moon.distance + moon.radius);
    }
    return result;
}

OrbitLayout OrbitLayout::compute(const FileNode& focus, double width, double height) {
    OrbitLayout layout;
    const double first = 0.9 * std::min((width - 240) / 2, (height - 100) / 2);
    // std::max(NaN, 60.0) would return the NaN, hence the separate test. A 1000 × 700 view gives
    // 0.9 * min(380, 300) = 270.
    const double R = std::isnan(first) ? 60.0 : std::max(first, 60.0);
    layout.center = {width / 2, height / 2};
    layout.sunRadius = 0.3 * R;
    layout.orbitRadius = R;

    const auto children = focus.children();
    std::vector<FileNode*> nodes;
    const std::size_t considered = std::min<std::size_t>(children.size(), maximumPlanets);
    for (std::size_t i = 0; i < considered; ++i) {
        if (children[i]->size() > 0) {
            nodes.push_back(children[i]);
        }
    }
    const std::size_t n = nodes.size();
    // Children are largest first, so the planets are a prefix and the rest is everything after.
    layout.hiddenCount = static_cast<std::int64_t>(children.size() - n);
    for (std::size_t i = n; i < children.size(); ++i) {
        layout.hiddenBytes += children[i]->size();
    }
    // Returning here keeps the hidden totals, and the code below needs at least one node for
    // front() and for the division by n.
    if (n == 0) {
        return layout;
    }

    const double maxSize = static_cast<double>(nodes.front()->size());
    const double minD = std::max(0.035 * R, 10.0);
    std::vector<double> diameters;
    diameters.reserve(n);
    // Area follows size: the largest child gets 0.42 R across, one with a quarter of its bytes
    // 0.21 R.
    for (FileNode* node : nodes) {
        diameters.push_back(
            std::max(minD, std::sqrt(static_cast<double>(node->size()) / maxSize) * 0.42 * R));
    }
    const double gap = 0.05 * R;
    const double budget = fullTurn * R * 0.97;
    double total = 0;
    for (double d : diameters) {
        total += d + gap;
    }
    // Below 1 the planets and gaps overfill the orbit. Fourteen equal children need 14 * 0.47 R =
    // 6.58 R against a budget of about 6.09 R, so all shrink by about 0.93, which may take small
    // ones under minD.
    const double scale = budget / total;
    double spacing = 0;
    if (scale < 1) {
        for (double& d : diameters) {
            d *= scale;
        }
        spacing = gap * scale;
    } else {
        // Spare arc is shared out equally. In both branches the diameters plus n spacings add up
        // to the budget.
        spacing = gap + (budget - total) / static_cast<double>(n);
    }

    double theta = 0;
    layout.planets.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        // Half of the planet's slot as an angle (arc length over R). Stepping once before and once
        // after placing it centres the planet in its slot; the unused 3% of the orbit ends up
        // between the last planet and the first.
        const double delta = (spacing + diameters[i]) / 2 / R;
        theta += delta;
        OrbitPlanet planet;
        planet.node = nodes[i];
        planet.index = static_cast<int>(i);
        planet.angle = theta;
        planet.center = pointAt(layout.center, R, theta);
        planet.radius = diameters[i] / 2;
        planet.moons = moonsOf(*nodes[i], theta, planet.radius, R);
        planet.showsLabel = diameters[i] >= 1.6 * minD;
        layout.planets.push_back(std::move(planet));
        theta += delta;
    }
    return layout;
}

const OrbitLayout& OrbitLayout::empty() {
    static const OrbitLayout layout;
    return layout;
}

FileNode* OrbitLayout::Hit::node() const {
    switch (kind) {
        case Kind::planet:
            return planet.node;
        case Kind::moon:
            return moon.node;
        case Kind::sun:
        case Kind::none:
            break;
    }
    return nullptr;
}

OrbitLayout::Hit OrbitLayout::hitTest(MapPoint p, double spin) const {
    Hit hit;
    if (distance(p, center) <= sunRadius) {
        hit.kind = Hit::Kind::sun;
        return hit;
    }
    // Moons get a loop of their own: in a shared loop, a planet early in the list would take a
    // point from a later planet's moon drawn over it.
    for (const OrbitPlanet& planet : planets) {
        for (const OrbitMoon& moon : planet.moons) {
            const MapPoint c = pointAt(planet.center, moon.distance, moon.baseAngle + spin);
            // The 3 pt of slack makes even the smallest moon, radius 2.5, a target of radius 5.5.
            if (distance(p, c) <= moon.radius + 3) {
                hit.kind = Hit::Kind::moon;
                hit.moon = moon;
                return hit;
            }
        }
    }
    for (const OrbitPlanet& planet : planets) {
        // Never below 12: a planet of radius 5 reaches 12, one of radius 9 reaches 13.
        const double reach = planet.radius <= 8 ? 12 : planet.radius + 4;
        if (distance(p, planet.center) <= reach) {
            hit.kind = Hit::Kind::planet;
            hit.planet = planet;
            return hit;
        }
    }
    return hit;
}

double orbitSpin(double secondsSinceReferenceDate) {
    // At 100 s the remainder is 20, a quarter turn. Times before the reference date give negative
    // angles, which name the same positions.
    return std::fmod(secondsSinceReferenceDate, 80.0) / 80.0 * fullTurn;
}

}  // namespace velmora
