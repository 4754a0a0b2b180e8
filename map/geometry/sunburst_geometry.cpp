/*
 * Computes the sunburst's rings for a view size, finds the segment under a point, and works out
 * the outline, fading and label of each segment. forSize() sets the radii that everything else
 * reads. For drawing, sunburstShape() comes first, since sunburstLabel() and labelFitsBand() work
 * on the shape it returns. Hit testing skips the shape and compares a segment's full angles, so
 * neither the reveal nor the hover lift moves what a point hits.
 */
#include "map/geometry/sunburst_geometry.hpp"

#include <algorithm>
#include <cmath>

#include "map/geometry/label_text.hpp"

namespace velmora {

SunburstGeometry SunburstGeometry::forSize(double width, double height) {
    SunburstGeometry geo;
    // An 800 × 600 view gives an outer radius of 286, an inner one of 77.22 and rings 41.756 wide.
    // In a very small view the floor of 40 can make the rings larger than the view.
    geo.outerRadius = std::max(40.0, std::min(width, height) * 0.5 - 14);
    geo.innerRadius = 0.27 * geo.outerRadius;
    geo.ringWidth = (geo.outerRadius - geo.innerRadius) / ringCount;
    geo.center = {width * 0.5, height * 0.5};
    return geo;
}

SunburstGeometry::Hit SunburstGeometry::hitTest(MapPoint p,
                                                std::span<const SunburstSegment> segments) const {
    const double dx = p.x - center.x;
    const double dy = p.y - center.y;
    const double d = std::sqrt(dx * dx + dy * dy);
    if (d < innerRadius) {
        return {Hit::Kind::center, {}};
    }
    if (d > outerRadius + outerSlack) {
        return {};
    }
    // Rings count from 1, like segment depths. The cap keeps the outer rim and the slack in ring
    // 5: with the 800 × 600 figures, d = 290 would otherwise give ring 6.
    const int ring =
        std::min(static_cast<int>(std::trunc((d - innerRadius) / ringWidth)) + 1, ringCount);
    const double angle = mapAngle(dx, dy);
    for (const SunburstSegment& s : segments) {
        // The half-open range gives an angle shared by two neighbours to the one that starts
        // there.
        if (s.depth == ring && s.start <= angle && angle < s.end) {
            return {Hit::Kind::segment, s};
        }
    }
    return {};
}

double SunburstGeometry::trackRadius(int i) const {
    // Track i lies under segments of depth i + 1, so these edges must match the radii in
    // sunburstShape().
    const double a = i * ringWidth + innerRadius + gap;
    const double b = (i + 1) * ringWidth + innerRadius;
    return (a + b) / 2;
}

SunburstEmphasis sunburstEmphasis(bool matchesFilter, bool anythingHovered, bool onHoverPath) {
    // The filter outranks hovering: a segment outside it stays at 0.12 even on the hovered path.
    if (!matchesFilter) {
        return {0.12, false};
    }
    return {!anythingHovered || onHoverPath ? 1.0 : 0.55, true};
}

std::optional<SunburstShape> sunburstShape(const SunburstGeometry& geo,
                                           const SunburstSegment& segment, double reveal,
                                           double lift) {
    // At the floor a full circle sweeps only about 0.0006, under the minimum sweep, so nothing is
    // drawn at reveal 0.
    const double r = std::max(0.0001, reveal);
    SunburstShape shape;
    shape.start = segment.start * r;
    shape.end = segment.end * r;
    const double sweep = shape.end - shape.start;
    if (!(sweep > sunburstMinimumSweep)) {
        return std::nullopt;
    }
    shape.innerRadius =
        (segment.depth - 1) * geo.ringWidth + geo.innerRadius + SunburstGeometry::gap;
    shape.outerRadius = segment.depth * geo.ringWidth + geo.innerRadius;
    // The inner edge moves less than the outer one: a lift of 5 shifts them by 1.5 and 5, so the
    // band grows 3.5 thicker.
    shape.drawnInnerRadius = shape.innerRadius + 0.3 * lift;
    shape.drawnOuterRadius = shape.outerRadius + lift;
    // Each edge is pulled in by the angle that spans 0.8 pt at its radius: an even 1.6 pt gap.
    const double outerGap = std::min(0.2 * sweep, 0.8 / shape.drawnOuterRadius);
    // Each gap is capped at a fifth of the sweep, so at least three fifths remain and start stays
    // before end in the thinnest slivers. A sweep of 0.005 at radius 100 loses 0.001 per side, not
    // 0.008.
    const double innerGap = std::min(0.2 * sweep, 0.8 / shape.drawnInnerRadius);
    shape.outerStart = shape.start + outerGap;
    shape.outerEnd = shape.end - outerGap;
    shape.innerStart = shape.start + innerGap;
    shape.innerEnd = shape.end - innerGap;
    return shape;
}

bool labelFitsBand(const SunburstGeometry& geo, const SunburstShape& shape, MapPoint center,
                   double width, double height) {
    // The band is not convex, so the rectangle's edges are checked point by point, close enough
    // that nothing between two points can leave it (labels are small beside the rings).
    constexpr int steps = 16;
    const double left = center.x - width / 2;
    const double top = center.y - height / 2;
    const auto inside = [&](double x, double y) {
        const double dx = x - geo.center.x;
        const double dy = y - geo.center.y;
        const double d = std::sqrt(dx * dx + dy * dy);
        // Uses the radii without the lift, so hovering does not change whether a label fits.
        if (d < shape.innerRadius || d > shape.outerRadius) {
            return false;
        }
        double angle = mapAngle(dx, dy);
        // A band may run past 12 o'clock: compare within one turn from its start.
        while (angle < shape.start) {
            angle += fullTurn;
        }
        // For a band from 6.0 to 6.6, an angle of 0.1 has become about 6.38 and is inside; 0.5 has
        // become about 6.78 and is not.
        return angle <= shape.end;
    };
    // Both ends are included, so the corners are tested too.
    for (int i = 0; i <= steps; ++i) {
        const double fx = left + width * i / steps;
        const double fy = top + height * i / steps;
        if (!inside(fx, top) || !inside(fx, top + height) || !inside(left, fy) ||
            !inside(left + width, fy)) {
            return false;
        }
    }
    return true;
}

std::optional<SunburstLabel> sunburstLabel(const SunburstGeometry& geo, const SunburstShape& shape,
                                           int depth, double reveal, bool labelAllowed,
                                           std::string_view displayName, const Tint& tint) {
    // Rings pass 24 pt only once the view's shorter side exceeds about 357. The negated
    // comparisons also refuse NaN.
    if (!(reveal > 0.97) || depth > 2 || !labelAllowed || !(geo.ringWidth > 24)) {
        return std::nullopt;
    }
    const double mid = (shape.innerRadius + shape.outerRadius) / 2;
    const double arc = shape.sweep() * mid;
    if (!(arc > 78)) {
        return std::nullopt;
    }
    // An arc over 78 pt gives at least 10 characters, so maxChars - 1 cannot wrap around. An arc
    // of 98.9 gives 13.
    const auto maxChars = static_cast<std::size_t>(std::trunc(arc / 7.5));
    SunburstLabel label;
    label.text = truncatedLabel(displayName, maxChars, maxChars - 1);
    label.center = pointAt(geo.center, mid, (shape.start + shape.end) / 2);
    label.dark = prefersDarkText(tint);
    return label;
}

}  // namespace velmora
