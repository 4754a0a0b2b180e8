#include "map/geometry/map_geometry.hpp"

#include <cmath>

namespace velmora {

MapPoint pointAt(MapPoint c, double r, double radians) {
    return {c.x + r * std::sin(radians), c.y - r * std::cos(radians)};
}

double mapAngle(double dx, double dy) {
    double angle = std::atan2(dx, -dy);
    if (angle < 0) {
        angle += fullTurn;
    }
    // atan2 of a tiny negative x rounds up to exactly 2π after the addition.
    return angle >= fullTurn ? 0 : angle;
}

double arcDegrees(double mapRadians) {
    return 90.0 - mapRadians * 180.0 / std::numbers::pi;
}

double arcSweepDegrees(double mapRadians) {
    return -mapRadians * 180.0 / std::numbers::pi;
}

std::string mapLayoutKey(std::int64_t layoutVersion, double width, double height) {
    const auto whole = [](double v) {
        return std::isfinite(v) ? static_cast<std::int64_t>(std::trunc(v)) : std::int64_t{0};
    };
    return std::to_string(layoutVersion) + "-" + std::to_string(whole(width)) + "x" +
           std::to_string(whole(height));
}

bool prefersDarkText(const Tint& tint) {
    return (tint.hue > 0.08 && tint.hue < 0.22 && tint.saturation > 0.3) ||
           (tint.saturation < 0.25 && tint.brightness > 0.8);
}

}  // namespace velmora
