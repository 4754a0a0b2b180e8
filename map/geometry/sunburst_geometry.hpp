#pragma once

#include <optional>
#include <span>
#include <string>

#include "engine/analyses/sunburst_segment.hpp"
#include "engine/system/tint.hpp"
#include "map/geometry/map_geometry.hpp"

namespace velmora {

// The rings of the sunburst for one view size: five rings of equal width between the centre disc
// and the outer radius. A plain value, computed afresh whenever the view lays out.
struct SunburstGeometry {
    MapPoint center;
    double outerRadius = 0;
    double innerRadius = 0;
    double ringWidth = 0;

    static constexpr int ringCount = 5;
    // Points outside the outermost ring that still count as ring 5.
    static constexpr double outerSlack = 6;

    // The geometry of a w × h area: the outer radius leaves 14 pt of margin but is never below 40.
    static SunburstGeometry forSize(double width, double height);

    // What lies under a point. A segment hit carries a copy of the segment (its node is shared
    // with the tree).
    struct Hit {
        enum class Kind { segment, center, none };
        Kind kind = Kind::none;
        SunburstSegment segment;
    };

    // The centre disc when the point is closer than `innerRadius`; otherwise the first segment of
    // the point's ring whose [start, end) holds the point's angle, using the full angles (not the
    // revealed ones); none beyond `outerRadius` + 6 or where the ring has no segment.
    Hit hitTest(MapPoint p, std::span<const SunburstSegment> segments) const;

    // Side of the square the centre disc's content is framed to.
    double centerDiscSide() const { return 2 * innerRadius - 6; }

    // The radius and line width of ring track i (0...4): the faint circle drawn under each ring.
    double trackRadius(int i) const;
    double trackWidth() const { return ringWidth - gap; }

    // The 1.6 pt gap at the inner edge of every ring.
    static constexpr double gap = 1.6;
};

// How one segment is faded: a segment outside the kind filter is faint and unlabelled; while
// something is hovered, everything off the hovered item's path to the root dims.
struct SunburstEmphasis {
    double opacity = 1;
    bool labelAllowed = true;
};
SunburstEmphasis sunburstEmphasis(bool matchesFilter, bool anythingHovered, bool onHoverPath);

// The outline of one segment as drawn: a band between two radii whose edges are pulled in so that
// neighbours are 1.6 pt apart at every radius. Angles are map angles.
struct SunburstShape {
    double start = 0;  // revealed angles, before the gaps
    double end = 0;
    double innerRadius = 0;  // the band without the hover lift (the shade runs across these)
    double outerRadius = 0;
    double drawnInnerRadius = 0;  // with the lift
    double drawnOuterRadius = 0;
    double outerStart = 0;  // the outer arc, from outerStart to outerEnd clockwise
    double outerEnd = 0;
    double innerStart = 0;  // the inner arc, from innerEnd back to innerStart
    double innerEnd = 0;

    double sweep() const { return end - start; }
};

// Segments whose revealed sweep is at most this are not drawn at all.
inline constexpr double sunburstMinimumSweep = 0.0008;
// How far the hovered segment grows outward.
inline constexpr double sunburstHoverLift = 5;

// The drawn shape of `segment` with both angles scaled by `reveal` (taken as at least 0.0001) and
// lifted by `lift` points; nothing when the revealed sweep is too small to draw.
std::optional<SunburstShape> sunburstShape(const SunburstGeometry& geo,
                                           const SunburstSegment& segment, double reveal,
                                           double lift);

// A label written in the middle of a segment.
struct SunburstLabel {
    std::string text;
    MapPoint center;
    bool dark = false;
};

// The label of a segment, or nothing: only on rings 1 and 2, once `reveal` is past 0.97, when
// labels are allowed, the middle arc is longer than 78 pt and rings are wider than 24 pt. The name
// is cut to what the arc holds at 7.5 pt a character.
std::optional<SunburstLabel> sunburstLabel(const SunburstGeometry& geo, const SunburstShape& shape,
                                           int depth, double reveal, bool labelAllowed,
                                           std::string_view displayName, const Tint& tint);

// Whether a horizontal `width` × `height` label centred at `center` lies wholly inside the band
// of `shape` (between its radii and within its angles) around `geo`'s centre. A label that
// does not fit is shortened or left out, so none reaches the centre disc or a neighbour.
bool labelFitsBand(const SunburstGeometry& geo, const SunburstShape& shape, MapPoint center,
                   double width, double height);

}  // namespace velmora
