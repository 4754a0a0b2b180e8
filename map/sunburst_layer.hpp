#pragma once

#include <functional>
#include <optional>
#include <span>
#include <unordered_set>
#include <vector>

#include <QColor>
#include <QImage>
#include <QPainterPath>

#include "engine/analyses/sunburst_segment.hpp"
#include "engine/system/tint.hpp"
#include "engine/tree/file_kind.hpp"
#include "map/geometry/sunburst_geometry.hpp"
#include "map/geometry/sunburst_label_placement.hpp"

class QPainter;

namespace velmora {

// Paints the rings. A frame is a pure function of these fields; the view keeps the expensive
// parts as cached pictures (`drawFaded`, `drawMatching`, `drawLabels`, each into a transparent
// picture of its own, since they shade what they drew) and paints hover and selection over them.
//
// Each band is filled with its plain tint and then darkened toward its inner edge by one shade
// picture per size (`paintShade`), laid over the filled bands: the look of a radial gradient per
// segment at the cost of one picture.
struct SunburstLayer {
    std::span<const SunburstSegment> segments;
    SunburstGeometry geo;
    double reveal = 1;
    const FileNode* hovered = nullptr;
    const FileNode* selected = nullptr;
    std::optional<FileKind> filter;
    std::function<Tint(const SunburstSegment&)> tint;
    QColor primary;  // the palette's primary label colour

    // The hovered item and its ancestors, by identity.
    std::unordered_set<const FileNode*> hoverPath() const;
    bool matches(const SunburstSegment& segment) const;

    // The five faint ring tracks, shown even where a ring holds no segment, set into the
    // transparent `image`, whose pixel ratio they follow. They depend on the size and the palette
    // only.
    static void paintTracks(QImage& image, const SunburstGeometry& geo, const QColor& primary);
    // The segments outside the kind filter (already faded), shaded.
    void drawFaded(QPainter& painter, const QImage& shade) const;
    // The segments that match the filter, at full strength, shaded. Drawn at 0.55 opacity while
    // something else is hovered.
    void drawMatching(QPainter& painter, const QImage& shade) const;
    // The names on rings 1 and 2, once the rings are nearly open, as they are drawn in the
    // labels' font.
    std::vector<SunburstLabelPlacement> labels() const;
    void drawLabels(QPainter& painter) const;
    // Over the cached layers: the hovered item's ancestors at full strength again, the hovered
    // segment lifted with its shadow and outline, and the selection outline.
    void drawHoverAndSelection(QPainter& painter) const;
    // Where the hovered segment lay before it was lifted; the view leaves it out of the cached
    // layers while it is lifted.
    std::optional<QPainterPath> hoveredRestingPath() const;

    // The darkening of every ring's inner edge, set into the transparent `image` of the view's
    // size, at its pixel ratio.
    static void paintShade(QImage& image, const SunburstGeometry& geo);
};

// The outline of a segment's shape in the painter's coordinates: the one place where map angles
// meet the toolkit's arcs.
QPainterPath sunburstPath(const SunburstGeometry& geo, const SunburstShape& shape);

}  // namespace velmora
