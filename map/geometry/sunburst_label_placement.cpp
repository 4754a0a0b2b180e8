#include "map/geometry/sunburst_label_placement.hpp"

#include <cmath>

#include "map/geometry/label_text.hpp"

namespace velmora {

namespace {

// Room kept between a label set along the arc and its segment's edges (the 0.8 pt gap of the
// band included), and between the text and the band's rims.
constexpr double edgeMargin = 3;
constexpr double rimMargin = 1;
// The extra width a level label takes beside its text.
constexpr double levelPadding = 2;

// The placement of `text` along the arc of `shape`, or nothing where it does not fit.
std::optional<SunburstLabelPlacement> alongArc(const SunburstShape& shape, const std::string& text,
                                               double width, const LabelMetrics& metrics) {
    const double height = metrics.height();
    if (height + 2 * rimMargin > shape.outerRadius - shape.innerRadius) {
        return std::nullopt;
    }
    const double middle = (shape.innerRadius + shape.outerRadius) / 2;
    const double angle = (shape.start + shape.end) / 2;
    // Upright on the upper half; at 3 and 9 o'clock exactly (up to rounding) it reads clockwise.
    const bool clockwise = std::cos(angle) > -1e-9;
    // The text's height is centred on the middle of the band.
    const double shift = (metrics.ascent - metrics.descent) / 2;
    const double baseline = clockwise ? middle - shift : middle + shift;
    const double span = width / baseline;
    // Its ends lie on lines through the centre: the margin is narrowest at its inner edge.
    const double margin = edgeMargin / (middle - height / 2);
    if (span + 2 * margin > shape.sweep()) {
        return std::nullopt;
    }
    SunburstLabelPlacement placement;
    placement.text = text;
    placement.style = SunburstLabelPlacement::Style::alongArc;
    placement.baselineRadius = baseline;
    placement.clockwise = clockwise;
    placement.startAngle = clockwise ? angle - span / 2 : angle + span / 2;
    return placement;
}

}  // namespace

MapPoint SunburstLabelPlacement::arcPoint(const SunburstGeometry& geo, double x, double y) const {
    const double angle = startAngle + (clockwise ? x : -x) / baselineRadius;
    const double radius = clockwise ? baselineRadius - y : baselineRadius + y;
    return pointAt(geo.center, radius, angle);
}

std::optional<SunburstLabelPlacement> placeSunburstLabel(const SunburstGeometry& geo,
                                                         const SunburstShape& shape, int depth,
                                                         double reveal, bool labelAllowed,
                                                         std::string_view displayName,
                                                         const Tint& tint,
                                                         const LabelMetrics& metrics) {
    const auto label = sunburstLabel(geo, shape, depth, reveal, labelAllowed, displayName, tint);
    if (!label) {
        return std::nullopt;
    }
    std::string text = label->text;
    for (std::size_t keep = perceivedLength(text);;) {
        const double width = metrics.width(text);
        if (labelFitsBand(geo, shape, label->center, width + levelPadding, metrics.height())) {
            SunburstLabelPlacement placement;
            placement.text = std::move(text);
            placement.center = label->center;
            placement.dark = label->dark;
            return placement;
        }
        if (auto placement = alongArc(shape, text, width, metrics)) {
            placement->dark = label->dark;
            return placement;
        }
        if (keep <= 3) {
            return std::nullopt;
        }
        --keep;
        text = truncatedLabel(displayName, keep, keep - 1);
    }
}

}  // namespace velmora
