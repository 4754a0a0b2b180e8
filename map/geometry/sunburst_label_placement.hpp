#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/system/tint.hpp"
#include "map/geometry/map_geometry.hpp"
#include "map/geometry/sunburst_geometry.hpp"

namespace velmora {

// How text measures in the ring labels' font, in points.
struct LabelMetrics {
    std::function<double(std::string_view text)> width;  // the advance of a line of text
    double ascent = 0;
    double descent = 0;

    double height() const { return ascent + descent; }
};

// Where and how a ring label is drawn. A label stands level, centred on the middle of its
// segment, wherever it fits there; otherwise it is set along the middle of its band, centred on
// the segment's middle angle, reading left to right: clockwise on the upper half of the rings
// with the letters' tops outward, anticlockwise on the lower half with their tops inward.
struct SunburstLabelPlacement {
    enum class Style { level, alongArc };

    std::string text;
    Style style = Style::level;
    bool dark = false;
    MapPoint center;            // level: the middle of the text
    double baselineRadius = 0;  // along the arc: the radius of the baseline
    double startAngle = 0;      // along the arc: the map angle where the text begins
    bool clockwise = true;      // along the arc: which way the text runs

    // Where the point (x, y) of the text laid out flat lands on the map: x along the baseline
    // from the text's start, y below the baseline (negative above it). Only along the arc.
    MapPoint arcPoint(const SunburstGeometry& geo, double x, double y) const;
};

// The label of a segment as drawn: the name cut as `sunburstLabel` cuts it, level where it fits
// and else along the arc, so a name is whole wherever the arc holds it. Only where neither fits
// inside the band (a name of wide letters, a band too shallow for the text) is it shortened
// further, a character at a time; with three characters left and still no room, there is no
// label. Nothing where `sunburstLabel` gives none.
std::optional<SunburstLabelPlacement> placeSunburstLabel(
    const SunburstGeometry& geo, const SunburstShape& shape, int depth, double reveal,
    bool labelAllowed, std::string_view displayName, const Tint& tint, const LabelMetrics& metrics);

}  // namespace velmora
