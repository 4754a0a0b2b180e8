/*
 * Paints one frame of sun, ring, stars, planets, moons and labels, or bakes a single planet or
 * moon into a clear picture. drawPlanets works out each planet's place, emphasis and radius in
 * layout order, then copies a picture from the caller's callbacks or falls back to drawBody and
 * drawBands, which the sprites are made with too. Sprites are baked at full opacity and faded
 * while copied, so one picture serves every opacity. The label texts must come from the same
 * layout, as they are looked up by planet index. `layout` and `tint` have to be set before planets
 * are drawn.
 */
#include "map/orbit_layer.hpp"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <array>
#include <cmath>

#include "kit/clear_image.hpp"
#include "kit/text_style.hpp"
#include "kit/theme.hpp"
#include "map/geometry/label_text.hpp"
#include "map/map_text.hpp"
#include "platform/unicode_text.hpp"

namespace velmora {
namespace {

QPointF toQt(MapPoint p) {
    return {p.x, p.y};
}

QColor hsb(double h, double s, double b, double opacity) {
    return Theme::hsb(h, s, b, opacity);
}

// measureOrbitLabels measures with this font and sizeFont, and drawLabel draws with the same two.
// Change them here, for both at once, or the boxes no longer fit the text.
QFont nameFont() {
    return scaledFont(12, QFont::DemiBold);
}

QFont sizeFont() {
    return scaledFont(11, QFont::Normal);
}

}  // namespace

std::vector<OrbitLabelText> measureOrbitLabels(const OrbitLayout& layout) {
    const QFontMetricsF nameMetrics(nameFont());
    const QFontMetricsF sizeMetrics(sizeFont());
    std::vector<OrbitLabelText> labels;
    labels.reserve(layout.planets.size());
    // One entry per planet in the layout's order, even for planets that show no label, because
    // drawPlanets picks the entry by the planet's index.
    for (const OrbitPlanet& planet : layout.planets) {
        OrbitLabelText text;
        text.name = QString::fromStdString(orbit::labelName(shownLine(planet.node->name())));
        text.size = nodeSizeText(*planet.node);
        // Each line is measured within a 400 × 40 box.
        text.width = std::min(400.0, std::max(nameMetrics.horizontalAdvance(text.name),
                                              sizeMetrics.horizontalAdvance(text.size)));
        text.nameHeight = nameMetrics.height();
        text.sizeHeight = sizeMetrics.height();
        labels.push_back(text);
    }
    return labels;
}

// Overwrites the painter's pen and brush and does not put them back, so callers set their own
// before drawing on.
void OrbitLayer::drawBody(QPainter& painter, QPointF center, double radius, const Tint& tint,
                          double opacity, QPointF sun) {
    const double h = tint.hue;
    const double s = tint.saturation;
    const double b = tint.brightness;
    // The glow reaches 1.35 radii and keeps its full strength out to 0.9 radii, just under the
    // body's edge, so no gap shows between the two. For a radius of 20 it fades from 18 to 27.
    QRadialGradient glow(center, 1.35 * radius);
    glow.setColorAt(0.9 / 1.35, hsb(h, s, b, 0.32 * opacity));
    glow.setColorAt(1, hsb(h, s, b, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(glow);
    painter.drawEllipse(center, 1.35 * radius, 1.35 * radius);
    const MapPoint lit = orbit::litCenter({center.x(), center.y()}, radius, {sun.x(), sun.y()});
    // The gradient starts at the lit point towards the sun, not at the centre: nearly white there,
    // the planet's own tint halfway, and a darker, richer shade at the far end.
    QRadialGradient body(toQt(lit), 1.7 * radius);
    body.setColorAt(0, hsb(h, s * 0.35, 1, opacity));
    body.setColorAt(0.5, hsb(h, s, b, opacity));
    // Clamped because the sum and the difference can leave 0 to 1: a brightness of 0.3 would
    // become -0.12 and is held at 0.
    body.setColorAt(1, hsb(h, std::min(s + 0.084, 1.0), std::max(b - 0.42, 0.0), opacity));
    painter.setBrush(body);
    painter.drawEllipse(center, radius, radius);
}

void OrbitLayer::drawBands(QPainter& painter, QPointF center, double radius, double opacity) {
    painter.save();
    QPainterPath clip;
    clip.addEllipse(center, radius, radius);
    // Trims the straight stripes to the disc. Intersecting respects a clip the painter already
    // has, and the restore below brings that one back.
    painter.setClipPath(clip, Qt::IntersectClip);
    const QColor band = QColor::fromRgbF(1, 1, 1, 0.08 * opacity);
    // Tops of the stripes in radii from the centre. At a radius of 50 they start at -19, 4 and 23
    // and are each 5.5 high.
    for (double top : {-0.38, 0.08, 0.46}) {
        painter.fillRect(
            QRectF(center.x() - radius, center.y() + top * radius, 2 * radius, 0.11 * radius),
            band);
    }
    painter.restore();
}

void OrbitLayer::drawSun(QPainter& painter) const {
    const QPointF c = toQt(layout->center);
    const double rs = orbit::sunDrawnRadius(*layout, reveal);
    // Written as a negation so that a radius that is not a number is turned away along with zero
    // and negative ones.
    if (!(rs > 0)) {
        return;
    }
    // Built like a planet's glow but wider: full strength out to 0.8 radii, hidden under the body,
    // then fading to nothing at 2.4. It is a little stronger on a dark background.
    QRadialGradient glow(c, 2.4 * rs);
    glow.setColorAt(0.8 / 2.4, hsb(0.11, 0.7, 1, dark ? 0.32 : 0.22));
    glow.setColorAt(1, hsb(0.11, 0.7, 1, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(glow);
    painter.drawEllipse(c, 2.4 * rs, 2.4 * rs);
    // The sun is its own light, so its highlight sits at a fixed spot up and to the left instead
    // of following another body.
    QRadialGradient body(QPointF(c.x() - 0.3 * rs, c.y() - 0.35 * rs), 1.4 * rs);
    body.setColorAt(0, hsb(0.14, 0.22, 1, 1));
    body.setColorAt(0.5, hsb(0.1, 0.8, 1, 1));
    body.setColorAt(1, hsb(0.05, 0.85, 0.95, 1));
    painter.setBrush(body);
    painter.drawEllipse(c, rs, rs);
}

void OrbitLayer::drawBackground(QPainter& painter, QSizeF canvas) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    if (dark) {
        for (const orbit::Star& star : orbit::starField(canvas.width(), canvas.height())) {
            painter.setBrush(QColor::fromRgbF(1, 1, 1, star.opacity));
            painter.drawEllipse(QRectF(star.x, star.y, star.diameter, star.diameter));
        }
    }
    const QPointF c = toQt(layout->center);
    const double rho = orbit::ringRadius(*layout, reveal);
    if (rho > 0) {
        // The gradient runs from the top of the ring to its bottom, so the line is clearest above
        // the sun and almost gone below it.
        QLinearGradient ring(QPointF(c.x(), c.y() - rho), QPointF(c.x(), c.y() + rho));
        ring.setColorAt(0, Theme::withOpacity(primary, 0.22));
        ring.setColorAt(1, Theme::withOpacity(primary, 0.05));
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(QBrush(ring), 1.4));
        painter.drawEllipse(c, rho, rho);
    }
    // Comes after the ring and stars so that the sun's glow lies over them.
    drawSun(painter);
    painter.restore();
}

OrbitLayer::SpriteCanvas OrbitLayer::spriteCanvas(const OrbitPlanet& planet, double half,
                                                  qreal pixelRatio) const {
    // Both callers round `half` up to whole points, so at a pixel ratio of 2 a half of 29 gives
    // exactly 116 pixels a side.
    SpriteCanvas canvas{
        clearImage(QSize(1, 1) * static_cast<int>(2 * half * pixelRatio), pixelRatio),
        QPointF(half, half), QPointF()};
    // The light comes from the sun: the same direction as at the planet's place.
    const MapPoint drawn = orbit::planetDrawnCenter(*layout, planet, reveal);
    // Moves the sun by the same offset it has from the planet on the canvas. With the sun at (400,
    // 300) and the planet at (500, 300), it stands 100 points left of the sprite's centre, and
    // drawBody lights the same side as it would in place.
    canvas.sun = canvas.center + QPointF(layout->center.x - drawn.x, layout->center.y - drawn.y);
    return canvas;
}

QImage OrbitLayer::makeSprite(const OrbitPlanet& planet, double scale, qreal pixelRatio) const {
    const double radius = orbit::planetDrawnRadius(planet, reveal, scale);
    // The moons' track goes with the planet: a thin stroked circle costs far more to draw in
    // every frame than to copy.
    const bool track = !planet.moons.empty() && orbit::showsMoons(reveal);
    const double trackRadius = track ? planet.moons.front().distance : 0;
    // Room for whichever reaches further, the glow or the moons' track, plus 2 points so that
    // smoothed edges are not cut. A radius of 20 needs 27 for the glow, giving 29; with a track at
    // 34 it is 35 + 2 = 37.
    const double half = std::ceil(std::max(1.35 * radius, trackRadius + 1) + 2);
    SpriteCanvas canvas = spriteCanvas(planet, half, pixelRatio);
    QPainter painter(&canvas.image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF center = canvas.center;
    drawBody(painter, center, radius, tint(planet), 1, canvas.sun);
    if (orbit::hasBands(radius)) {
        drawBands(painter, center, radius, 1);
    }
    if (track) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(Theme::withOpacity(primary, 0.08), 0.8));
        painter.drawEllipse(center, trackRadius, trackRadius);
    }
    // Ended before the picture is returned, because copying a QImage that is still being painted
    // on duplicates all its pixels.
    painter.end();
    return canvas.image;
}

QImage OrbitLayer::makeMoonSprite(const OrbitPlanet& planet, double radius,
                                  qreal pixelRatio) const {
    SpriteCanvas canvas = spriteCanvas(planet, std::ceil(1.35 * radius + 2), pixelRatio);
    QPainter painter(&canvas.image);
    painter.setRenderHint(QPainter::Antialiasing);
    const Tint t = tint(planet);
    // Moons are paler and brighter than their planet, within limits: saturation 0.6 becomes 0.39
    // but never drops below 0.08, and brightness 0.95 stops at 1.
    const Tint moonTint{t.hue, std::max(t.saturation - 0.21, 0.08),
                        std::min(t.brightness + 0.075, 1.0)};
    drawBody(painter, canvas.center, radius, moonTint, 1, canvas.sun);
    painter.end();
    return canvas.image;
}

std::optional<MapRect> OrbitLayer::drawLabel(QPainter& painter, const OrbitPlanet& planet,
                                             QPointF center, double labelOpacity, QSizeF canvas,
                                             const OrbitLabelText& text,
                                             std::span<const MapRect> placed) const {
    const auto placement = orbit::placeLabel(planet, {center.x(), center.y()},
                                             {text.width, text.nameHeight, text.sizeHeight},
                                             {0, 0, canvas.width(), canvas.height()}, placed);
    // Nothing has been painted yet at this point, so a label without a clear place leaves no trace
    // and the caller reserves no room for it.
    if (!placement.isClear) {
        return std::nullopt;
    }
    // Two points wider than the measured text, since drawText clips to its rectangle and rounding
    // could otherwise shave the last letter.
    const double w = text.width + 2;
    double left = placement.x;
    Qt::Alignment align = Qt::AlignLeft;
    // The anchor says which part of the text `placement.x` marks. With x at 200 and w at 60 the
    // box starts at 200 for leading, 140 for trailing and 170 for center, and the text is aligned
    // to the same side. The y values mark the middle of each line.
    switch (placement.anchor) {
        case orbit::LabelPlacement::Anchor::leading:
            break;
        case orbit::LabelPlacement::Anchor::trailing:
            left = placement.x - w;
            align = Qt::AlignRight;
            break;
        case orbit::LabelPlacement::Anchor::center:
            left = placement.x - w / 2;
            align = Qt::AlignHCenter;
            break;
    }
    painter.setFont(nameFont());
    painter.setPen(Theme::withOpacity(primary, labelOpacity));
    painter.drawText(QRectF(left, placement.nameY - text.nameHeight / 2, w, text.nameHeight),
                     align | Qt::AlignVCenter | Qt::TextSingleLine, text.name);
    painter.setFont(sizeFont());
    painter.setPen(Theme::withOpacity(secondary, labelOpacity));
    painter.drawText(QRectF(left, placement.sizeY - text.sizeHeight / 2, w, text.sizeHeight),
                     align | Qt::AlignVCenter | Qt::TextSingleLine, text.size);
    return placement.bounds;
}

void OrbitLayer::drawPlanets(
    QPainter& painter, QSizeF canvas,
    const std::function<QImage(const OrbitPlanet&, double scale)>& sprite,
    const std::function<QImage(const OrbitPlanet&, std::size_t moon, double radius)>& moonSprite,
    const std::vector<OrbitLabelText>& labels) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QPointF sun = toQt(layout->center);
    // The sun and the labels drawn so far in this frame, which the later ones keep clear of.
    std::array<MapRect, OrbitLayout::maximumPlanets + 2> placed{};
    // `placed` has one slot for the sun, one for the note and one for each possible planet label.
    // Only the first `placedCount` entries are filled, and only those are handed to drawLabel.
    const double sunRadius = orbit::sunDrawnRadius(*layout, reveal);
    placed[0] = {sun.x() - sunRadius, sun.y() - sunRadius, 2 * sunRadius, 2 * sunRadius};
    std::size_t placedCount = 1;
    if (note.width > 0) {
        placed[placedCount++] = note;
    }
    // The order matters for labels as well as for overlap: an earlier planet gets its choice of
    // place, and a later one has to avoid it or goes without.
    for (const OrbitPlanet& planet : layout->planets) {
        const FileNode& node = *planet.node;
        const QPointF at = toQt(orbit::planetDrawnCenter(*layout, planet, reveal));
        const auto relation = orbit::hoverRelation(planet, hovered);
        // With no filter set, every planet matches; otherwise one matches as soon as it holds any
        // bytes of that kind.
        const auto matchesOf = [&node](const std::optional<FileKind>& kind) {
            return !kind || node.bytesOfKind(*kind) > 0;
        };
        auto e = orbit::emphasis(relation, matchesOf(filter));
        // Midway through a filter change the look is mixed from the old filter's and the new
        // one's. Both sides use the current hover relation, so hovering takes effect at once even
        // during the fade.
        if (filterProgress < 1) {
            e = orbit::blendEmphasis(orbit::emphasis(relation, matchesOf(previousFilter)), e,
                                     filterProgress);
        }
        const double radius = orbit::planetDrawnRadius(planet, reveal, e.scale);
        const Tint t = tint(planet);
        QImage cached;
        // Half a point or less is too small to see, so early in the opening neither a body is
        // painted nor a sprite asked for.
        if (radius > 0.5) {
            cached = sprite ? sprite(planet, e.scale) : QImage();
            if (!cached.isNull()) {
                // The picture's size is in device pixels while the painter works in points: 116
                // pixels at a ratio of 2 are 58 points, so the top left corner lies 29 points from
                // the centre each way.
                const QSizeF logical = QSizeF(cached.size()) / cached.devicePixelRatio();
                painter.setOpacity(e.bodyOpacity);
                painter.drawImage(at - QPointF(logical.width() / 2, logical.height() / 2), cached);
                // Back to full at once, as the rings and moons below bring their opacity in their
                // own colours and would be dimmed twice.
                painter.setOpacity(1);
            } else {
                drawBody(painter, at, radius, t, e.bodyOpacity, sun);
                if (orbit::hasBands(radius)) {
                    drawBands(painter, at, radius, e.bodyOpacity);
                }
            }
        }
        // drawBody leaves its gradient as the brush, which would fill the rings.
        painter.setBrush(Qt::NoBrush);
        if (e.hoverRing) {
            painter.setPen(QPen(QColor::fromRgbF(1, 1, 1, 0.9), 1.6));
            painter.drawEllipse(at, radius + 3, radius + 3);
        }
        // Two points outside the hover ring, so both stay visible on a planet that is hovered and
        // selected.
        if (selected == planet.node) {
            QPen dashed(Theme::withOpacity(primary, 0.8), 1.6, Qt::CustomDashLine, Qt::FlatCap,
                        Qt::MiterJoin);
            dashed.setMiterLimit(10);
            // Qt measures dashes in pen widths.
            dashed.setDashPattern({4 / 1.6, 3 / 1.6});
            painter.setPen(dashed);
            painter.drawEllipse(at, radius + 5, radius + 5);
        }
        if (!planet.moons.empty() && orbit::showsMoons(reveal)) {
            if (cached.isNull()) {  // a sprite carries the moons' track
                painter.setBrush(Qt::NoBrush);
                painter.setPen(QPen(Theme::withOpacity(primary, 0.08 * e.bodyOpacity), 0.8));
                const double orbitRadius = planet.moons.front().distance;
                painter.drawEllipse(at, orbitRadius, orbitRadius);
            }
            // The same formula as in makeMoonSprite. Change both together, or moons switch colour
            // when the view moves from direct painting to sprites.
            const Tint moonTint{t.hue, std::max(t.saturation - 0.21, 0.08),
                                std::min(t.brightness + 0.075, 1.0)};
            for (std::size_t k = 0; k < planet.moons.size(); ++k) {
                const OrbitMoon& moon = planet.moons[k];
                // The moons circle the planet's drawn place, so they travel with it during the
                // opening; `spin` is what turns them from frame to frame.
                const QPointF m = toQt(orbit::moonDrawnCenter({at.x(), at.y()}, moon, spin));
                const bool moonHovered = hovered == moon.node;
                // A hovered moon grows by a quarter, from 4 to 5 points for example. The view
                // tells its two moon pictures apart by comparing this radius with the moon's own.
                const double mr = moonHovered ? 1.25 * moon.radius : moon.radius;
                const QImage cachedMoon =
                    mr > 0.5 && moonSprite ? moonSprite(planet, k, mr) : QImage();
                if (!cachedMoon.isNull()) {
                    const QSizeF logical =
                        QSizeF(cachedMoon.size()) / cachedMoon.devicePixelRatio();
                    painter.setOpacity(e.bodyOpacity);
                    painter.drawImage(m - QPointF(logical.width() / 2, logical.height() / 2),
                                      cachedMoon);
                    painter.setOpacity(1);
                } else if (mr > 0.5) {
                    drawBody(painter, m, mr, moonTint, e.bodyOpacity, sun);
                }
                if (moonHovered) {
                    painter.setBrush(Qt::NoBrush);
                    painter.setPen(QPen(QColor::fromRgbF(1, 1, 1, 0.9), 1.2));
                    painter.drawEllipse(m, mr + 2, mr + 2);
                }
            }
        }
        // The two size checks guard the lookups below: a planet without measured text is skipped,
        // and so is a label once `placed` is full.
        if (planet.showsLabel && orbit::showsLabels(reveal) &&
            static_cast<std::size_t>(planet.index) < labels.size() && placedCount < placed.size()) {
            if (const auto drawn =
                    drawLabel(painter, planet, at, e.labelOpacity, canvas,
                              labels[static_cast<std::size_t>(planet.index)],
                              std::span<const MapRect>(placed.data(), placedCount))) {
                placed[placedCount] = *drawn;
                ++placedCount;
            }
        }
    }
    painter.restore();
}

}  // namespace velmora
