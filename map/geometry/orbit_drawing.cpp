#include "map/geometry/orbit_drawing.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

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

namespace {

// The label on the side of the planet that `outward` (the planet's angle, or its opposite) points
// to: beside it where that side is mostly left or right, else centred above or below it.
LabelPlacement labelToward(const OrbitPlanet& planet, double outward, MapPoint drawnCenter,
                           const LabelBox& box, const MapRect& canvas) {
    const double s = std::sin(outward);
    const double c = std::cos(outward);
    const double off = planet.reach() + 12;
    const double w = box.width;
    const double x = drawnCenter.x + s * off;
    const double left = canvas.minX() + 6;
    const double right = canvas.maxX() - 6;
    LabelPlacement placement;
    double boundsLeft = 0;
    if (s > 0.35) {
        placement.anchor = LabelPlacement::Anchor::leading;
        placement.x = std::min(x, right - w);
        boundsLeft = placement.x;
    } else if (s < -0.35) {
        placement.anchor = LabelPlacement::Anchor::trailing;
        placement.x = std::max(x, left + w);
        boundsLeft = placement.x - w;
    } else {
        placement.anchor = LabelPlacement::Anchor::center;
        placement.x = std::min(std::max(x, left + w / 2), right - w / 2);
        boundsLeft = placement.x - w / 2;
    }
    const double y = drawnCenter.y - off * c;
    // The lines' middles stand 15 pt apart, further where the fonts' lines are taller than that
    // on average; the line nearer the planet keeps its place and the label grows away from it.
    const double grow = std::max(0.0, (box.nameHeight + box.sizeHeight) / 2 - 15);
    double nameShift = -grow / 2;
    double sizeShift = grow / 2;
    if (std::abs(s) <= 0.35) {
        nameShift = c >= 0 ? -14 - grow : 12;
        sizeShift = c >= 0 ? -14 : 12 + grow;
    }
    placement.nameY = y - 7 + nameShift;
    placement.sizeY = y + 8 + sizeShift;
    const double top = placement.nameY - box.nameHeight / 2;
    placement.bounds = {boundsLeft, top, w, placement.sizeY + box.sizeHeight / 2 - top};
    return placement;
}

bool fitsVertically(const MapRect& r, const MapRect& canvas) {
    return r.minY() >= canvas.minY() && r.maxY() <= canvas.maxY();
}

bool overlaps(const MapRect& a, const MapRect& b) {
    return a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY();
}

bool clearOf(const MapRect& r, std::span<const MapRect> placed) {
    return std::none_of(placed.begin(), placed.end(),
                        [&r](const MapRect& other) { return overlaps(r, other); });
}

LabelPlacement shifted(LabelPlacement placement, double dy) {
    placement.nameY += dy;
    placement.sizeY += dy;
    placement.bounds.y += dy;
    return placement;
}

// The nearest place of `side` moved up or down by at most its height where it is whole and
// clear of `placed` and of the planet's own square `body`.
std::optional<LabelPlacement> slid(const LabelPlacement& side, const MapRect& canvas,
                                   std::span<const MapRect> placed, const MapRect& body) {
    const MapRect& b = side.bounds;
    // Where the label's edge meets an obstacle's far edge, or the canvas's.
    std::vector<double> shifts{canvas.minY() - b.minY(), canvas.maxY() - b.maxY()};
    const auto edgesOf = [&](const MapRect& o) {
        shifts.push_back(o.minY() - b.maxY());
        shifts.push_back(o.maxY() - b.minY());
    };
    std::for_each(placed.begin(), placed.end(), edgesOf);
    edgesOf(body);
    std::sort(shifts.begin(), shifts.end(),
              [](double a, double c) { return std::abs(a) < std::abs(c); });
    for (const double dy : shifts) {
        if (dy == 0 || std::abs(dy) > b.height) {
            continue;
        }
        const LabelPlacement moved = shifted(side, dy);
        if (fitsVertically(moved.bounds, canvas) && clearOf(moved.bounds, placed) &&
            !overlaps(moved.bounds, body)) {
            return moved;
        }
    }
    return std::nullopt;
}

}  // namespace

LabelPlacement placeLabel(const OrbitPlanet& planet, MapPoint drawnCenter, const LabelBox& box,
                          const MapRect& canvas, std::span<const MapRect> placed) {
    const LabelPlacement outward = labelToward(planet, planet.angle, drawnCenter, box, canvas);
    const bool outwardFits = fitsVertically(outward.bounds, canvas);
    if (outwardFits && clearOf(outward.bounds, placed)) {
        return outward;
    }
    // Turned toward the sun the label lies between the planet and the sun.
    const LabelPlacement inward =
        labelToward(planet, planet.angle + fullTurn / 2, drawnCenter, box, canvas);
    const bool inwardFits = fitsVertically(inward.bounds, canvas);
    if (inwardFits && clearOf(inward.bounds, placed)) {
        return inward;
    }
    const double reach = planet.reach();
    const MapRect body{drawnCenter.x - reach, drawnCenter.y - reach, 2 * reach, 2 * reach};
    for (const LabelPlacement& side : {outward, inward}) {
        if (const auto moved = slid(side, canvas, placed, body)) {
            return *moved;
        }
    }
    // Across the orbit: beside the planet, on one hand or the other.
    for (const double turn : {fullTurn / 4, -fullTurn / 4}) {
        const LabelPlacement across =
            labelToward(planet, planet.angle + turn, drawnCenter, box, canvas);
        if (fitsVertically(across.bounds, canvas) && clearOf(across.bounds, placed) &&
            !overlaps(across.bounds, body)) {
            return across;
        }
    }
    LabelPlacement kept = outward;
    if (!outwardFits && inwardFits) {
        kept = inward;
    } else if (!outwardFits) {
        // Too tall for the canvas at either side: moved in, its top kept in sight first.
        double shift = canvas.maxY() - kept.bounds.maxY();
        shift = std::max(std::min(shift, 0.0), canvas.minY() - kept.bounds.minY());
        kept = shifted(kept, shift);
    }
    kept.isClear = clearOf(kept.bounds, placed);
    return kept;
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
