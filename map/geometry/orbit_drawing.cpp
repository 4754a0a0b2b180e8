#include "map/geometry/orbit_drawing.hpp"

#include <algorithm>
#include <cmath>

#include "map/geometry/label_text.hpp"

namespace velmora::orbit {

double drawnReveal(double reveal) {
    return std::max(reveal, 0.001);
}

double ringRadius(const OrbitLayout& layout, double reveal) {
    return std::min(0.4 * drawnReveal(reveal) + 0.6, 1.0) * layout.orbitRadius;
}

double sunDrawnRadius(const OrbitLayout& layout, double reveal) {
    return (std::min(reveal, 1.0) * 0.15 + 0.85) * layout.sunRadius;
}

MapPoint planetDrawnCenter(const OrbitLayout& layout, const OrbitPlanet& planet, double reveal) {
    const double rv = drawnReveal(reveal);
    const double angle = planet.angle * (0.25 * rv + 0.75);
    return pointAt(layout.center, layout.orbitRadius * rv, angle);
}

double planetDrawnRadius(const OrbitPlanet& planet, double reveal, double scale) {
    return planet.radius * std::min(1.1, drawnReveal(reveal)) * scale;
}

MapPoint moonDrawnCenter(MapPoint planetCenter, const OrbitMoon& moon, double spin) {
    return pointAt(planetCenter, moon.distance, moon.baseAngle + spin);
}

std::vector<MapRect> moonSweeps(const OrbitLayout& layout) {
    std::vector<MapRect> sweeps;
    for (const OrbitPlanet& planet : layout.planets) {
        double reach = 0;
        for (const OrbitMoon& moon : planet.moons) {
            // A hovered moon grows by a quarter and gets a ring 2 pt out, 1.2 pt wide.
            reach = std::max(reach, moon.distance + 1.25 * moon.radius + 2 + 1.2);
        }
        if (reach > 0) {
            const double side = 2 * (reach + 2);
            sweeps.push_back({planet.center.x - side / 2, planet.center.y - side / 2, side, side});
        }
    }
    return sweeps;
}

int moonFrameMilliseconds(const OrbitLayout& layout) {
    double farthest = 0;
    for (const OrbitPlanet& planet : layout.planets) {
        for (const OrbitMoon& moon : planet.moons) {
            farthest = std::max(farthest, moon.distance);
        }
    }
    constexpr double secondsPerTurn = 80;
    constexpr double stepPoints = 0.5;
    const double pointsPerSecond = fullTurn * farthest / secondsPerTurn;
    if (!(pointsPerSecond > 0)) {
        return 250;
    }
    return std::clamp(static_cast<int>(1000 * stepPoints / pointsPerSecond), 34, 250);
}

bool showsMoons(double reveal) {
    return drawnReveal(reveal) > 0.6;
}

bool showsLabels(double reveal) {
    return drawnReveal(reveal) > 0.9;
}

bool hasBands(double drawnRadius) {
    return drawnRadius > 34;
}

MapPoint litCenter(MapPoint body, double radius, MapPoint sun) {
    const double dx = sun.x - body.x;
    const double dy = sun.y - body.y;
    const double m = std::max(1.0, std::sqrt(dx * dx + dy * dy));
    return {body.x + dx / m * radius * 0.45, body.y + dy / m * radius * 0.45};
}

Emphasis emphasis(HoverRelation relation, bool matchesFilter) {
    Emphasis e;
    switch (relation) {
        case HoverRelation::planet:
            e.hoverRing = true;
            e.scale = 1.08;
            break;
        case HoverRelation::other:
            e.bodyOpacity = 0.55;
            break;
        case HoverRelation::moon:
        case HoverRelation::nothing:
            break;
    }
    if (!matchesFilter) {
        e.bodyOpacity = 0.15;
        e.labelOpacity = 0.3;
    }
    return e;
}

Emphasis blendEmphasis(const Emphasis& from, const Emphasis& to, double progress) {
    const double p = std::clamp(progress, 0.0, 1.0);
    Emphasis e = to;
    e.bodyOpacity = from.bodyOpacity + (to.bodyOpacity - from.bodyOpacity) * p;
    e.labelOpacity = from.labelOpacity + (to.labelOpacity - from.labelOpacity) * p;
    return e;
}

HoverRelation hoverRelation(const OrbitPlanet& planet, const FileNode* hovered) {
    if (hovered == nullptr) {
        return HoverRelation::nothing;
    }
    if (hovered == planet.node) {
        return HoverRelation::planet;
    }
    for (const OrbitMoon& moon : planet.moons) {
        if (moon.node == hovered) {
            return HoverRelation::moon;
        }
    }
    return HoverRelation::other;
}

LabelPlacement placeLabel(const OrbitPlanet& planet, MapPoint drawnCenter, double textWidth,
                          double canvasWidth) {
    const double s = std::sin(planet.angle);
    const double c = std::cos(planet.angle);
    const double off = planet.reach() + 12;
    LabelPlacement placement;
    const double x = drawnCenter.x + s * off;
    const double w = textWidth;
    if (s > 0.35) {
        placement.anchor = LabelPlacement::Anchor::leading;
        placement.x = std::min(x, canvasWidth - 6 - w);
    } else if (s < -0.35) {
        placement.anchor = LabelPlacement::Anchor::trailing;
        placement.x = std::max(x, w + 6);
    } else {
        placement.anchor = LabelPlacement::Anchor::center;
        placement.x = std::min(std::max(x, 6 + w / 2), canvasWidth - 6 - w / 2);
    }
    const double y = drawnCenter.y - off * c;
    double extra = 0;
    if (std::abs(s) <= 0.35) {
        extra = c >= 0 ? -14 : 12;
    }
    placement.nameY = y - 7 + extra;
    placement.sizeY = y + 8 + extra;
    return placement;
}

std::string labelName(std::string_view displayName) {
    return truncatedLabel(displayName, 24, 22);
}

double StarGenerator::next() {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<double>(state_ >> 33) / 2147483648.0;
}

std::vector<Star> starField(double width, double height) {
    StarGenerator generator;
    std::vector<Star> stars;
    stars.reserve(starCount);
    for (int i = 0; i < starCount; ++i) {
        Star star;
        star.x = generator.next() * width;
        star.y = generator.next() * height;
        star.diameter = generator.next() * 1.3 + 0.5;
        star.opacity = generator.next() * 0.35 + 0.1;
        stars.push_back(star);
    }
    return stars;
}

}  // namespace velmora::orbit
