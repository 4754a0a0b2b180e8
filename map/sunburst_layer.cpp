/*
 * Draws a sunburst chart as separate layers. paintShade() and paintTracks() compute whole images
 * pixel by pixel from the distance to the centre, while the segments are filled as paths, those
 * failing the filter in drawFaded() and the rest in drawMatching(), each laying the shade image
 * over its own result. Labels, hover and selection are drawn by further methods. They take their
 * outlines from sunburstShape() with the same geometry and reveal, so the layers line up during
 * the opening; a segment without a shape at that reveal is skipped. The shade image has to be made
 * for the same geometry as the segments under it.
 */
#include "map/sunburst_layer.hpp"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QRadialGradient>
#include <QRawFont>
#include <QTextLayout>
#include <QtMath>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "kit/text_style.hpp"
#include "kit/theme.hpp"
#include "map/blurred_shadow.hpp"
#include "map/geometry/sunburst_label_placement.hpp"
#include "platform/unicode_text.hpp"

namespace velmora {
namespace {

// A band's inner edge is about 0.1 darker in brightness than its outer edge: black at this
// opacity over the plain tint, fading out toward the outer edge.
constexpr double shadeOpacity = 0.11;

// Gradient stops are fractions of the outer radius: for a band from 60 to 100 the dark stop is at
// 0.6, with an alpha of 255 * 0.11, rounded to 28. The outer radius must be above zero.
QRadialGradient ringShade(const SunburstGeometry& geo, double innerRadius, double outerRadius) {
    const QPointF c(geo.center.x, geo.center.y);
    QRadialGradient gradient(c, outerRadius);
    gradient.setColorAt(innerRadius / outerRadius, QColor(0, 0, 0, qRound(255 * shadeOpacity)));
    gradient.setColorAt(1, QColor(0, 0, 0, 0));
    return gradient;
}

// Sets the pixels of `image` within `reach` points of the rings' centre from `profile`, the
// premultiplied pixel at a distance in points. The profile is sampled every eighth of a pixel,
// finer than any step the eye could see, so each pixel costs a square root and a look-up: a
// fraction of what the painter's gradients and ellipses cost over a whole view.
template <typename Profile>
void fillRadially(QImage& image, const SunburstGeometry& geo, double reach, Profile profile) {
    constexpr double samplesPerPixel = 8;
    const double ratio = image.devicePixelRatio();
    // In points: at a device pixel ratio of 2 a step is 1/16 point, and a reach of 100 points
    // needs 1601 entries.
    const double step = 1 / (ratio * samplesPerPixel);
    const auto count = static_cast<std::size_t>(std::ceil(reach / step)) + 1;
    std::vector<QRgb> table(count);
    // Sample i stands for the distances from i to i + 1 steps, and is taken in their middle.
    for (std::size_t i = 0; i < count; ++i) {
        table[i] = profile((static_cast<double>(i) + 0.5) * step);
    }
    const double cx = geo.center.x * ratio;
    const double cy = geo.center.y * ratio;
    const double r = reach * ratio;
    // The square around the circle is cut to the image, so a centre near or beyond an edge writes
    // no pixel outside it.
    const int left = std::max(0, static_cast<int>(std::floor(cx - r)));
    const int right = std::min(image.width(), static_cast<int>(std::ceil(cx + r)));
    const int top = std::max(0, static_cast<int>(std::floor(cy - r)));
    const int bottom = std::min(image.height(), static_cast<int>(std::ceil(cy + r)));
    for (int y = top; y < bottom; ++y) {
        // The cast needs an image with 32 bits per pixel, in a premultiplied format to match what
        // the profile returns.
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        // Distances are measured from pixel centres, hence the half.
        const auto dy = static_cast<float>(y + 0.5 - cy);
        for (int x = left; x < right; ++x) {
            const auto dx = static_cast<float>(x + 0.5 - cx);
            // The distance is in device pixels here, and times 8 it is the table index whatever
            // the ratio. At ratio 2, 10 pixels give entry 80, which was sampled at 80.5 / 16,
            // about 5.03 points.
            const auto sample = static_cast<std::size_t>(std::sqrt(dx * dx + dy * dy) *
                                                         static_cast<float>(samplesPerPixel));
            // The corners of the square lie beyond the table and keep their old pixels. Inside,
            // pixels are replaced and not blended, so a second call over the same image wipes the
            // first.
            if (sample < count) {
                line[x] = table[sample];
            }
        }
    }
}

// Measuring in labels() and drawing in drawLabels() both use this font; with different ones the
// placed text would not fit its segment.
QFont labelFont() {
    return scaledFont(11, QFont::DemiBold);
}

}  // namespace

// Runs along the outer arc, then back along the inner one with a negative sweep. arcTo() adds the
// straight side between the arcs and closeSubpath() the other one. The two arcs have their own
// start and end angles, so the sides need not point at the centre.
QPainterPath sunburstPath(const SunburstGeometry& geo, const SunburstShape& shape) {
    const double ro = shape.drawnOuterRadius;
    const double ri = shape.drawnInnerRadius;
    const QRectF outer(geo.center.x - ro, geo.center.y - ro, 2 * ro, 2 * ro);
    const QRectF inner(geo.center.x - ri, geo.center.y - ri, 2 * ri, 2 * ri);
    QPainterPath path;
    path.arcMoveTo(outer, arcDegrees(shape.outerStart));
    path.arcTo(outer, arcDegrees(shape.outerStart),
               arcSweepDegrees(shape.outerEnd - shape.outerStart));
    path.arcTo(inner, arcDegrees(shape.innerEnd),
               -arcSweepDegrees(shape.innerEnd - shape.innerStart));
    path.closeSubpath();
    return path;
}

// Holds the hovered node itself and its ancestors up to the root; empty when nothing is hovered.
std::unordered_set<const FileNode*> SunburstLayer::hoverPath() const {
    std::unordered_set<const FileNode*> path;
    for (const FileNode* node = hovered; node != nullptr; node = node->parent()) {
        path.insert(node);
    }
    return path;
}

// Without a filter every segment matches, so drawFaded() then has nothing to draw.
bool SunburstLayer::matches(const SunburstSegment& segment) const {
    return !filter || segment.node->bytesOfKind(*filter) > 0;
}

void SunburstLayer::paintShade(QImage& image, const SunburstGeometry& geo) {
    struct Band {
        double from;
        double inner;
        double outer;
    };
    std::array<Band, SunburstGeometry::ringCount> bands{};
    for (int ring = 1; ring <= SunburstGeometry::ringCount; ++ring) {
        // The band starts a gap outside the previous ring's outer edge. With an inner radius of 50
        // and a ring width of 30, ring 2 runs from 80 plus the gap to 110.
        const double rIn = (ring - 1) * geo.ringWidth + geo.innerRadius + SunburstGeometry::gap;
        const double rOut = ring * geo.ringWidth + geo.innerRadius;
        // From a point inside the gap, so the shade's hard edge never meets a segment; its
        // strength falls to nothing at the outer edge, where a lifted band stays plain.
        bands[static_cast<std::size_t>(ring - 1)] = {rIn - 1, rIn, rOut};
    }
    fillRadially(image, geo, geo.outerRadius + 1, [&](double distance) {
        for (const Band& band : bands) {
            if (distance >= band.from && distance <= band.outer) {
                // Falls from 1 at the inner edge to 0 at the outer: halfway the alpha is 14 of
                // 255. The clamp holds it at 1 over the extra point before the inner edge, where
                // the quotient exceeds 1.
                const double share =
                    std::clamp((band.outer - distance) / (band.outer - band.inner), 0.0, 1.0);
                // Black needs no premultiplying, since its colour channels are zero at any alpha.
                return qRgba(0, 0, 0, qRound(255 * shadeOpacity * share));
            }
        }
        return QRgb(0);
    });
}

void SunburstLayer::paintTracks(QImage& image, const SunburstGeometry& geo, const QColor& primary) {
    const QColor color = Theme::withOpacity(primary, 0.035);
    // The size of a device pixel in points, the unit of the distances below.
    const double pixel = 1 / image.devicePixelRatio();
    fillRadially(image, geo, geo.outerRadius + 1, [&](double distance) {
        double coverage = 0;
        for (int i = 0; i < SunburstGeometry::ringCount; ++i) {
            const double r = geo.trackRadius(i);
            const double half = geo.trackWidth() / 2;
            // The share of a pixel the band covers, from the distance to its nearer edge.
            const double inside = std::min(distance - (r - half), r + half - distance);
            // An antialiased edge: a pixel centred on the edge gets 0.5, one half a pixel inside
            // gets 1 and one half a pixel outside gets 0. The sum over the rings is capped at 1
            // below, for a pixel that two tracks share.
            coverage += std::clamp(inside / pixel + 0.5, 0.0, 1.0);
        }
        if (!(coverage > 0)) {
            return QRgb(0);
        }
        return qPremultiply(qRgba(color.red(), color.green(), color.blue(),
                                  qRound(color.alpha() * std::min(coverage, 1.0))));
    });
}

// The shade goes on with SourceAtop, which leaves the target's alpha as it is: empty pixels stay
// empty, and translucent segments are darkened in proportion to their opacity. Whatever else the
// target already holds under the shade is darkened as well.
void SunburstLayer::drawFaded(QPainter& painter, const QImage& shade) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    bool drawn = false;
    for (const SunburstSegment& s : segments) {
        if (matches(s)) {
            continue;
        }
        const auto shape = sunburstShape(geo, s, reveal, 0);
        if (!shape) {
            continue;
        }
        painter.setBrush(Theme::hsb(tint(s), sunburstEmphasis(false, false, false).opacity));
        painter.drawPath(sunburstPath(geo, *shape));
        drawn = true;
    }
    // Without a filter nothing is faded: the shade would darken nothing.
    if (drawn) {
        painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
        painter.drawImage(QPointF(0, 0), shade);
    }
    painter.restore();
}

void SunburstLayer::drawMatching(QPainter& painter, const QImage& shade) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (const SunburstSegment& s : segments) {
        if (!matches(s)) {
            continue;
        }
        const auto shape = sunburstShape(geo, s, reveal, 0);
        if (!shape) {
            continue;
        }
        painter.setBrush(Theme::hsb(tint(s), 1.0));
        painter.drawPath(sunburstPath(geo, *shape));
    }
    // Laid on once after the loop, so one image shades all the segments together instead of a
    // gradient fill for each.
    painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    painter.drawImage(QPointF(0, 0), shade);
    painter.restore();
}

std::vector<SunburstLabelPlacement> SunburstLayer::labels() const {
    std::vector<SunburstLabelPlacement> placed;
    // Labels wait until the opening is almost done. The negated test also returns early for a
    // reveal that is not a number.
    if (!(reveal > 0.97)) {
        return placed;
    }
    const QFontMetricsF fontMetrics(labelFont());
    // The callback refers to the local fontMetrics, so metrics must not be kept beyond this call.
    const LabelMetrics metrics{[&fontMetrics](std::string_view text) {
                                   return fontMetrics.horizontalAdvance(
                                       QString::fromUtf8(text.data(), qsizetype(text.size())));
                               },
                               fontMetrics.ascent(), fontMetrics.descent()};
    for (const SunburstSegment& s : segments) {
        // Depths beyond 2 and segments faded by the filter get no label.
        if (s.depth > 2 || !matches(s)) {
            continue;
        }
        const auto shape = sunburstShape(geo, s, reveal, 0);
        if (!shape) {
            continue;
        }
        if (auto label = placeSunburstLabel(geo, *shape, s.depth, reveal, true,
                                            shownLine(s.node->name()), tint(s), metrics)) {
            placed.push_back(std::move(*label));
        }
    }
    return placed;
}

void SunburstLayer::drawLabels(QPainter& painter) const {
    const std::vector<SunburstLabelPlacement> placed = labels();
    if (placed.empty()) {
        return;
    }
    painter.save();
    const QFont font = labelFont();
    painter.setFont(font);
    painter.setRenderHint(QPainter::Antialiasing);
    const QFontMetricsF metrics(font);
    for (const SunburstLabelPlacement& label : placed) {
        const QColor color = label.dark ? QColor::fromRgbF(0, 0, 0, 0.72) : QColor(Qt::white);
        const QString text = QString::fromStdString(label.text);
        if (label.style == SunburstLabelPlacement::Style::level) {
            // The 2 spare points keep rounding from clipping the text, which is centred and so
            // does not shift.
            const double width = metrics.horizontalAdvance(text) + 2;
            const double height = metrics.height();
            painter.setPen(color);
            painter.drawText(
                QRectF(label.center.x - width / 2, label.center.y - height / 2, width, height),
                Qt::AlignCenter | Qt::TextSingleLine, text);
            continue;
        }
        // Set along the arc: the text is shaped as one line, then each glyph is drawn upright
        // on the ring at its place along the baseline, turned to follow the arc.
        painter.setPen(color);
        QTextLayout layout(text, font);
        layout.beginLayout();
        const QTextLine line = layout.createLine();
        layout.endLayout();
        for (const QGlyphRun& run : layout.glyphRuns()) {
            const QList<quint32> glyphs = run.glyphIndexes();
            const QList<QPointF> positions = run.positions();
            // The font's own advances serve to find each glyph's middle; value() below gives a
            // zero advance if the list is shorter than the glyphs.
            const QList<QPointF> advances = run.rawFont().advancesForGlyphIndexes(glyphs);
            for (qsizetype i = 0; i < glyphs.size(); ++i) {
                const double advance = advances.value(i).x();
                // The glyph is placed by its middle, so it leans evenly to both sides of the arc:
                // one at 20 with an advance of 8 is anchored at 24.
                const double middle = positions[i].x() + advance / 2;
                // Layout positions count from the top of the line; taking off the ascent leaves
                // the offset from the baseline, which is 0 for ordinary glyphs and not for raised
                // or lowered marks.
                const MapPoint foot = label.arcPoint(geo, middle, positions[i].y() - line.ascent());
                // Two baseline points one unit apart give the direction of the text here,
                // whichever way round the ring the label runs.
                const MapPoint ahead = label.arcPoint(geo, middle + 1, 0);
                const MapPoint here = label.arcPoint(geo, middle, 0);
                QGlyphRun glyph;
                glyph.setRawFont(run.rawFont());
                glyph.setGlyphIndexes({glyphs[i]});
                // Back by half the advance, so the glyph turns about its middle and not its left
                // edge.
                glyph.setPositions({QPointF(-advance / 2, 0)});
                painter.save();
                painter.translate(foot.x, foot.y);
                painter.rotate(qRadiansToDegrees(std::atan2(ahead.y - here.y, ahead.x - here.x)));
                painter.drawGlyphRun(QPointF(0, 0), glyph);
                painter.restore();
            }
        }
    }
    painter.restore();
}

// The outline without the hover lift. Empty when nothing is hovered, when the hovered node has no
// segment, or when its segment has no shape at the current reveal.
std::optional<QPainterPath> SunburstLayer::hoveredRestingPath() const {
    if (hovered == nullptr) {
        return std::nullopt;
    }
    for (const SunburstSegment& s : segments) {
        if (s.node == hovered) {
            if (const auto shape = sunburstShape(geo, s, reveal, 0)) {
                return sunburstPath(geo, *shape);
            }
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// Paints from back to front: the ancestors of the hovered item, then the lifted item with its
// shadow, then the selection outline. The loop fills the ancestors at once but only remembers the
// hovered and selected segments, so that a later ancestor cannot cover them.
void SunburstLayer::drawHoverAndSelection(QPainter& painter) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const auto path = hoverPath();
    const SunburstSegment* hoveredSegment = nullptr;
    const SunburstSegment* selectedSegment = nullptr;
    for (const SunburstSegment& s : segments) {
        if (s.node == hovered) {
            hoveredSegment = &s;
        }
        if (s.node == selected) {
            selectedSegment = &s;
        }
        // The ancestors of the hovered item are back at full strength over the dimmed layer.
        if (hovered != nullptr && s.node != hovered && matches(s) && path.contains(s.node)) {
            if (const auto shape = sunburstShape(geo, s, reveal, 0)) {
                const QPainterPath outline = sunburstPath(geo, *shape);
                painter.fillPath(outline, Theme::hsb(tint(s), 1.0));
                painter.fillPath(outline, ringShade(geo, shape->innerRadius, shape->outerRadius));
            }
        }
    }
    if (hoveredSegment != nullptr) {
        const SunburstSegment& s = *hoveredSegment;
        if (const auto shape = sunburstShape(geo, s, reveal, sunburstHoverLift)) {
            // An item that fails the filter stays translucent even while hovered.
            const double alpha = matches(s) ? 1.0 : sunburstEmphasis(false, true, true).opacity;
            const QPainterPath outline = sunburstPath(geo, *shape);
            paintBlurredShadow(painter, outline, QColor::fromRgbF(0, 0, 0, 0.35), 10, {0, 3});
            painter.fillPath(outline, Theme::hsb(tint(s), alpha));
            QRadialGradient shadeBrush = ringShade(geo, shape->innerRadius, shape->outerRadius);
            if (alpha < 1) {
                // The shade is filled directly here and not through SourceAtop, so it is weakened
                // by hand to suit a translucent fill: at an alpha of 0.5 the dark stop drops from
                // 28 to 14.
                shadeBrush.setColorAt(shape->innerRadius / shape->outerRadius,
                                      QColor(0, 0, 0, qRound(255 * shadeOpacity * alpha)));
            }
            painter.fillPath(outline, shadeBrush);
            painter.strokePath(outline, QPen(QColor::fromRgbF(1, 1, 1, 0.9), 1.5));
        }
    }
    if (selectedSegment != nullptr) {
        const SunburstSegment& s = *selectedSegment;
        // When the selected item is also the hovered one, the outline takes the same lift;
        // otherwise it would trace the resting place under the raised segment.
        const double lift = s.node == hovered ? sunburstHoverLift : 0;
        if (const auto shape = sunburstShape(geo, s, reveal, lift)) {
            QPen pen(Theme::withOpacity(primary, 0.85), 2, Qt::SolidLine, Qt::FlatCap,
                     Qt::MiterJoin);
            // Above Qt's default of 2, so the sharp corners of narrow segments keep their points.
            pen.setMiterLimit(10);
            painter.strokePath(sunburstPath(geo, *shape), pen);
        }
    }
    painter.restore();
}

}  // namespace velmora
