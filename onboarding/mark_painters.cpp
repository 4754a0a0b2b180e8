/*
 * Paints the orbit mark and the solar system scene from geometry worked out elsewhere, in two
 * ways. The `QPainter` functions set up the painter and restore it afterwards, while the helpers
 * they call rely on the pen already being off. `HeroBodyPixels` instead blends one body straight
 * into an image's pixels, with the same radii and gradient stops as `paintBody`, so a change to
 * one look has to be made in both. `paintSolarSystem` layers the scene from back to front, and
 * `orbitMarkIcon` puts the mark on a rounded tile.
 */
#include "onboarding/mark_painters.hpp"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <array>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <cmath>
#include <cstdint>
#include <optional>

#include "kit/clear_image.hpp"
#include "kit/theme.hpp"

namespace velmora {
namespace {

// The hue wraps, so 1.25 becomes 0.25, while the other parts are clamped, because `QColor` rejects
// components outside 0 to 1.
QColor color(const Tint& tint, double opacity = 1) {
    QColor c = QColor::fromHsvF(static_cast<float>(std::fmod(tint.hue, 1.0)),
                                static_cast<float>(std::clamp(tint.saturation, 0.0, 1.0)),
                                static_cast<float>(std::clamp(tint.brightness, 0.0, 1.0)));
    c.setAlphaF(static_cast<float>(std::clamp(opacity, 0.0, 1.0)));
    return c;
}

// Replaces the colour's alpha instead of scaling it, so an already translucent colour loses its
// old opacity.
QColor withAlpha(QColor c, double opacity) {
    c.setAlphaF(static_cast<float>(opacity));
    return c;
}

QPointF point(ScenePoint p) {
    return {p.x, p.y};
}

// A disc filled with a radial gradient from `inner` at `innerRadius` to clear at `outerRadius`.
void paintGlow(QPainter& painter, QPointF centre, double innerRadius, double outerRadius,
               const QColor& inner) {
    // Also keeps the division below from dividing by zero.
    if (outerRadius <= 0) {
        return;
    }
    QRadialGradient gradient(centre, outerRadius);
    // Qt extends the first stop inwards, so the disc has the full colour up to `innerRadius`. For
    // a body's halo the stop lies at 0.9 / 1.35, about 0.67.
    gradient.setColorAt(std::clamp(innerRadius / outerRadius, 0.0, 1.0), inner);
    gradient.setColorAt(1, withAlpha(inner, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    painter.drawEllipse(centre, outerRadius, outerRadius);
}

void paintBody(QPainter& painter, const HeroBody& body) {
    const QPointF centre = point(body.centre);
    // The halo goes first and the body covers its middle, so an opaque body leaves only the fade
    // between 1 and 1.35 radii in view.
    paintGlow(painter, centre, 0.9 * body.radius, 1.35 * body.radius,
              color(body.halo.color, body.halo.opacity));
    // Centred on the highlight and not on the body, which puts the brightest point off centre. The
    // three stops fall at 0, 0.5 and 1.
    QRadialGradient gradient(point(body.highlight), 1.7 * body.radius);
    for (int i = 0; i < 3; ++i) {
        gradient.setColorAt(i / 2.0, color(body.stops[i].color, body.stops[i].opacity));
    }
    painter.setBrush(gradient);
    painter.drawEllipse(centre, body.radius, body.radius);
}

using PixelColor = HeroBodyPixels::Color;

// Multiplies the colour by its alpha, as `over` expects: a red of 0.8 at alpha 0.5 is stored as
// 0.4. Premultiplied colours can also be mixed and faded by scaling the four channels alike.
PixelColor pixelColor(const HeroStop& stop) {
    const QColor c = color(stop.color, stop.opacity);
    const auto a = static_cast<float>(c.alphaF());
    return {static_cast<float>(c.redF()) * a, static_cast<float>(c.greenF()) * a,
            static_cast<float>(c.blueF()) * a, a};
}

// Four floats worked at once, in a pixel's byte order: blue, green, red, alpha.
using Lanes = float __attribute__((vector_size(16)));
using IntLanes = std::int32_t __attribute__((vector_size(16)));

// The lane order must match `unpacked` and `packed`, and alpha must stay in lane 3, where `over`
// reads it.
Lanes lanes(const PixelColor& c) {
    return Lanes{c.blue, c.green, c.red, c.alpha};
}

Lanes mixed(Lanes a, Lanes b, float t) {
    return a + (b - a) * t;
}

// A premultiplied pixel's channels, and back: each channel is rounded to the nearest level.
#if defined(__SSE2__)
Lanes unpacked(QRgb pixel) {
    // Interleaving with zeros widens the four bytes to 16 and then 32 bits. The lowest byte, blue,
    // lands in lane 0.
    const __m128i zero = _mm_setzero_si128();
    return reinterpret_cast<Lanes>(_mm_cvtepi32_ps(_mm_unpacklo_epi16(
        _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(pixel)), zero), zero)));
}

QRgb packed(Lanes channels) {
    // The conversion truncates, so adding 0.5 first rounds to the nearest level: 127.6 becomes
    // 128.1 and then 128.
    const __m128i rounded = _mm_cvttps_epi32(reinterpret_cast<__m128>(channels + 0.5F));
    const __m128i zero = _mm_setzero_si128();
    return static_cast<QRgb>(
        _mm_cvtsi128_si32(_mm_packus_epi16(_mm_packs_epi32(rounded, zero), zero)));
}
#else
Lanes unpacked(QRgb pixel) {
    // Shifts pick the channels by value, giving the same lane order as the SSE2 version. Alpha is
    // the top byte and needs no mask.
    const IntLanes bytes = {
        static_cast<std::int32_t>(pixel & 0xffU), static_cast<std::int32_t>((pixel >> 8) & 0xffU),
        static_cast<std::int32_t>((pixel >> 16) & 0xffU), static_cast<std::int32_t>(pixel >> 24)};
    return __builtin_convertvector(bytes, Lanes);
}

QRgb packed(Lanes channels) {
    // Unlike the SSE2 packing this doesn't saturate, so a channel outside 0 to 255 would spill
    // into its neighbours; `over` clamps before calling.
    const IntLanes rounded = __builtin_convertvector(channels + 0.5F, IntLanes);
    return static_cast<QRgb>(rounded[0]) | (static_cast<QRgb>(rounded[1]) << 8) |
           (static_cast<QRgb>(rounded[2]) << 16) | (static_cast<QRgb>(rounded[3]) << 24);
}
#endif

// The colour laid over a premultiplied pixel.
QRgb over(Lanes top, QRgb pixel) {
    // `top` runs from 0 to 1 and the pixel from 0 to 255, hence the scaling. White at half opacity
    // (all lanes 0.5) over opaque black gives 127.5 for each colour, stored as 128, and an alpha
    // of 127.5 + 127.5 = 255.
    Lanes value = top * 255 + unpacked(pixel) * (1 - top[3]);
    // The comparison works lane by lane, so each channel is clamped on its own.
    value = value < 0 ? Lanes{} : value;
    value = value > 255 ? Lanes{} + 255 : value;
    return packed(value);
}

void paintBands(QPainter& painter, const HeroPlacedPlanet& planet) {
    if (planet.bands.empty()) {
        return;
    }
    // Saved so that the clip to the planet's disc ends with the bands and doesn't cut off moons
    // drawn afterwards.
    painter.save();
    QPainterPath clip;
    clip.addEllipse(point(planet.body.centre), planet.body.radius, planet.body.radius);
    // Intersecting keeps a clip the caller has already set; replacing it would let the bands paint
    // outside that area.
    painter.setClipPath(clip, Qt::IntersectClip);
    painter.setBrush(withAlpha(Qt::white, planet.bandOpacity));
    for (const SceneRect& band : planet.bands) {
        painter.drawRect(QRectF(band.x, band.y, band.width, band.height));
    }
    painter.restore();
}

void paintPlanet(QPainter& painter, const HeroPlacedPlanet& planet) {
    // A planet that isn't drawn takes its moons with it.
    if (!planet.drawn) {
        return;
    }
    paintBody(painter, planet.body);
    paintBands(painter, planet);
    // Moons come last, so they lie over the planet and its bands where they overlap.
    for (const HeroBody& moon : planet.moons) {
        paintBody(painter, moon);
    }
}

}  // namespace

void paintOrbitMark(QPainter& painter, const QRectF& frame, double turn, const QColor& accent) {
    const OrbitMarkScene scene = orbitMarkScene(frame.width(), frame.height(), turn);
    if (scene.square.width <= 0) {
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The scene is laid out from 0, 0 by width and height alone, so the frame's position is added
    // here.
    painter.translate(frame.topLeft());
    const QPointF centre = point(scene.square.centre());
    paintGlow(painter, centre, 0, scene.glowRadius, withAlpha(accent, 0.22));

    for (const OrbitMarkRing& ring : scene.rings) {
        if (ring.rect.width <= 0) {
            continue;
        }
        painter.save();
        // Moving the origin to the centre before rotating makes the ring turn about its own
        // middle. Of the ring's rectangle only the size is used from here on.
        painter.translate(centre);
        painter.rotate(ring.angleDegrees);  // Qt turns clockwise on screen, like the scene
        const QRectF circle(-ring.rect.width / 2, -ring.rect.height / 2, ring.rect.width,
                            ring.rect.height);
        // Given in the rotated coordinates, so the colour run turns with the ring.
        QLinearGradient gradient(circle.left(), 0, circle.right(), 0);
        gradient.setColorAt(0, color(ring.startColor));
        gradient.setColorAt(1, color(ring.endColor));
        QPen pen(QBrush(gradient), scene.lineWidth, Qt::SolidLine, Qt::RoundCap);
        pen.setMiterLimit(10);
        painter.setPen(pen);
        // The arc's span is counted in sixteenths of a degree: a fraction of 0.25 becomes -1440.
        painter.setBrush(Qt::NoBrush);
        // From the rightmost point, clockwise: Qt's positive arcs run anticlockwise.
        painter.drawArc(circle, 0, -static_cast<int>(std::lround(ring.arcFraction * 360 * 16)));
        painter.restore();
    }

    const double radius = scene.centreDiameter / 2;
    // The glow is solid up to the disc's edge and fades over `centreShadowRadius` beyond it; the
    // disc is then painted on top.
    paintGlow(painter, centre, radius, radius + scene.centreShadowRadius,
              withAlpha(Qt::white, 0.7));
    painter.setPen(Qt::NoPen);
    painter.setBrush(withAlpha(Qt::white, 0.9));
    painter.drawEllipse(centre, radius, radius);
    painter.restore();
}

void paintHeroStill(QPainter& painter, const HeroScene& scene) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (const HeroStar& star : scene.stars) {
        painter.setBrush(withAlpha(Qt::white, star.opacity));
        painter.drawEllipse(
            QRectF(star.square.x, star.square.y, star.square.width, star.square.height));
    }
    const QPointF c = point(scene.centre);
    // The last star's brush would otherwise fill the orbits.
    painter.setBrush(Qt::NoBrush);
    for (const HeroOrbitRing& orbit : scene.orbits) {
        // Runs from the top of the orbit to its bottom, so the lower half looks stronger: opacity
        // rises from 0.05 to 0.16.
        QLinearGradient gradient(c.x(), c.y() - orbit.radiusY, c.x(), c.y() + orbit.radiusY);
        gradient.setColorAt(0, withAlpha(Qt::white, 0.05));
        gradient.setColorAt(1, withAlpha(Qt::white, 0.16));
        painter.setPen(QPen(QBrush(gradient), 1));
        painter.drawEllipse(c, orbit.radiusX, orbit.radiusY);
    }
    painter.restore();
}

void paintHeroSun(QPainter& painter, const HeroScene& scene) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QPointF c = point(scene.centre);
    const double s = scene.sunRadius;
    // Drawn before the sun's disc, which covers the glow's solid part up to 0.8 radii and leaves
    // the fade from 1 to 2.4 radii.
    paintGlow(painter, c, 0.8 * s, 2.4 * s, color({0.11, 0.7, 1}, 0.4));
    // The gradient's centre sits up and to the left of the sun's, so the light seems to come from
    // there.
    QRadialGradient sun(QPointF(c.x() - 0.3 * s, c.y() - 0.35 * s), 1.4 * s);
    sun.setColorAt(0, color({0.14, 0.22, 1}));
    sun.setColorAt(0.5, color({0.1, 0.8, 1}));
    sun.setColorAt(1, color({0.05, 0.85, 0.95}));
    painter.setBrush(sun);
    painter.drawEllipse(c, s, s);
    painter.restore();
}

void paintHeroPlanet(QPainter& painter, const HeroPlacedPlanet& planet) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    paintPlanet(painter, planet);
    painter.restore();
}

// Draws the bands alone, without the body or moons, and unlike `paintHeroPlanet` doesn't look at
// `drawn`.
void paintHeroBands(QPainter& painter, const HeroPlacedPlanet& planet) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    paintBands(painter, planet);
    painter.restore();
}

void paintHeroBody(QPainter& painter, const HeroBody& body) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    paintBody(painter, body);
    painter.restore();
}

void blendHeroBody(QImage& target, const HeroBody& body, QPointF offset, const QRect& within) {
    // A null `within` stands for the whole image. The image's pixel ratio turns the body's logical
    // coordinates into device pixels.
    HeroBodyPixels(body, target.devicePixelRatio(), offset)
        .blend(target, within.isNull() ? target.rect() : within);
}

HeroBodyPixels::HeroBodyPixels(const HeroBody& body, qreal ratio, QPointF offset)
    : cx_((body.centre.x + offset.x()) * ratio),
      cy_((body.centre.y + offset.y()) * ratio),
      hx_((body.highlight.x + offset.x()) * ratio),
      hy_((body.highlight.y + offset.y()) * ratio),
      radius_(body.radius * ratio) {
    // Written as a negated comparison so that a NaN radius returns here as well as zero and
    // negative ones.
    if (!(radius_ > 0)) {
        return;
    }
    // The halo: its colour out to 0.9 radii, fading to nothing at 1.35.
    halo_ = pixelColor(body.halo);
    haloFull_ = 0.9 * radius_;
    haloClear_ = 1.35 * radius_;
    // The body: three stops from the highlight point out to 1.7 radii, its edge smoothed over
    // one pixel.
    stops_ = {pixelColor(body.stops[0]), pixelColor(body.stops[1]), pixelColor(body.stops[2])};
    gradientRadius_ = 1.7 * radius_;
    // The pixel box that holds the halo, with a pixel to spare on each side. With a centre at
    // 100.5 and a radius of 20 the halo ends at 27, so the box runs from 72 to 129.
    reach_ = QRect(QPoint(static_cast<int>(std::floor(cx_ - haloClear_)) - 1,
                          static_cast<int>(std::floor(cy_ - haloClear_)) - 1),
                   QPoint(static_cast<int>(std::ceil(cx_ + haloClear_)) + 1,
                          static_cast<int>(std::ceil(cy_ + haloClear_)) + 1));
}

void HeroBodyPixels::blend(QImage& target, const QRect& within) const {
    // The rows are written through raw pointers, so the box must stay inside the image. When
    // nothing overlaps it is empty and the loop doesn't run.
    const QRect box = reach_.intersected(within).intersected(target.rect());
    const double reach = haloClear_ + 0.5;
    const Lanes halo = lanes(halo_);
    // Remembers the last pixel blended with the full halo and its result; it is empty until the
    // first such blend, so no pixel value has to be reserved as a marker.
    std::optional<QRgb> solidHaloBelow;
    QRgb solidHalo = 0;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        // Pixels are read and written as 32-bit premultiplied values, so the image must have such
        // a format.
        auto* line = reinterpret_cast<QRgb*>(target.scanLine(y));
        // Distances are measured from pixel centres, half a pixel in from the corner.
        const double py = y + 0.5;
        const double dy = py - cy_;
        // Only the row's chord of the halo's circle, a pixel wider each side than worked out.
        const double chord = std::sqrt(std::max(reach * reach - dy * dy, 0.0));
        const int first = std::max(box.left(), static_cast<int>(std::floor(cx_ - chord)) - 1);
        const int last = std::min(box.right(), static_cast<int>(std::ceil(cx_ + chord)) + 1);
        for (int x = first; x <= last; ++x) {
            const double px = x + 0.5;
            const double dx = px - cx_;
            const double squared = dx * dx + dy * dy;
            // Drops the pixels that the widened chord took in beyond the circle, and saves their
            // square root.
            if (squared >= reach * reach) {
                continue;
            }
            const double d = std::sqrt(squared);
            QRgb pixel = line[x];
            // With a radius of 20 the halo is whole up to 18 and gone at 27, so at a distance of
            // 22.5 the share is 4.5 / 9 = 0.5.
            const double haloShare =
                d <= haloFull_ ? 1.0
                               : std::clamp((haloClear_ - d) / (haloClear_ - haloFull_), 0.0, 1.0);
            if (haloShare >= 1) {
                // Within the body the halo is whole, laid mostly over the same clear or dark
                // pixel again and again.
                if (!solidHaloBelow || pixel != *solidHaloBelow) {
                    solidHaloBelow = pixel;
                    solidHalo = over(halo, pixel);
                }
                pixel = solidHalo;
            } else if (haloShare > 0) {
                pixel = over(halo * static_cast<float>(haloShare), pixel);
            }
            // Smooths the edge: with a radius of 20, coverage is 1 at a distance of 19.5, 0.5 at
            // 20 and 0 at 20.5.
            const double coverage = std::clamp(radius_ - d + 0.5, 0.0, 1.0);
            if (coverage > 0) {
                // Measured from the highlight, unlike `d`, and held at 1 so that far points keep
                // the last stop's colour.
                const double t = std::min(
                    std::sqrt((px - hx_) * (px - hx_) + (py - hy_) * (py - hy_)) / gradientRadius_,
                    1.0);
                // Each half of the range is stretched to 0 to 1 between two stops: 0.25 lies
                // midway between the first and second, 0.75 midway between the second and third.
                const Lanes shade =
                    t < 0.5
                        ? mixed(lanes(stops_[0]), lanes(stops_[1]), static_cast<float>(2 * t))
                        : mixed(lanes(stops_[1]), lanes(stops_[2]), static_cast<float>(2 * t - 1));
                // Laid over the halo already in `pixel`, so partly covered edge pixels blend into
                // the halo and not into the bare background.
                pixel = over(shade * static_cast<float>(coverage), pixel);
            }
            line[x] = pixel;
        }
    }
}

// The order gives the depth: planets behind go under the sun, those in front over it.
void paintSolarSystem(QPainter& painter, const HeroScene& scene) {
    paintHeroStill(painter, scene);
    for (const HeroPlacedPlanet& planet : scene.behind) {
        paintHeroPlanet(painter, planet);
    }
    paintHeroSun(painter, scene);
    for (const HeroPlacedPlanet& planet : scene.front) {
        paintHeroPlanet(painter, planet);
    }
}

QImage orbitMarkIcon(int pixels) {
    QImage image = clearImage(QSize(pixels, pixels));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF square(0, 0, pixels, pixels);
    // For 64 pixels the margin is 4 and the tile 56 wide; the inset of 5.6 then leaves 44.8 for
    // the mark.
    const double margin = pixels / 16.0;
    const QRectF tile = square.adjusted(margin, margin, -margin, -margin);
    QLinearGradient background(tile.topLeft(), tile.bottomRight());
    background.setColorAt(0, color({0.66, 0.55, 0.3}));
    background.setColorAt(1, color({0.7, 0.6, 0.16}));
    painter.setPen(Qt::NoPen);
    painter.setBrush(background);
    painter.drawRoundedRect(tile, tile.width() * 0.22, tile.height() * 0.22);
    const double inset = tile.width() * 0.1;
    paintOrbitMark(painter, tile.adjusted(inset, inset, -inset, -inset), 0, color({0.6, 0.6, 1.0}));
    // Ends painting before the image is handed back, so the painter no longer holds it.
    painter.end();
    return image;
}

}  // namespace velmora
