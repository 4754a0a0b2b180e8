#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QRectF>

#include <array>

#include "onboarding/orbit_mark_scene.hpp"
#include "onboarding/solar_system_scene.hpp"

class QPainter;

namespace velmora {

// QPainter renderings of the marks' scenes; they paint what the scene says and decide nothing.

// The orbit mark in `frame`, its arcs turned by `turn` (a share of a full turn), its glow in
// `accent`.
void paintOrbitMark(QPainter& painter, const QRectF& frame, double turn, const QColor& accent);

// One frame of the solar-system picture, the scene's canvas at the painter's origin.
void paintSolarSystem(QPainter& painter, const HeroScene& scene);
// Its parts, for a picture that caches what stands still: the stars and the orbits; the sun;
// one planet with its moons.
void paintHeroStill(QPainter& painter, const HeroScene& scene);
void paintHeroSun(QPainter& painter, const HeroScene& scene);
void paintHeroPlanet(QPainter& painter, const HeroPlacedPlanet& planet);
// The light bands across a planet's globe, if it has any.
void paintHeroBands(QPainter& painter, const HeroPlacedPlanet& planet);
// One body (a planet's globe or a moon) with its halo.
void paintHeroBody(QPainter& painter, const HeroBody& body);
// The same body laid over `target` (ARGB32_Premultiplied, at its pixel ratio) pixel by pixel,
// with `offset` (points) added to every position: the look of `paintHeroBody` without the
// painter's gradient fills, which are handed to its thread pool once they span enough rows.
// Only pixels inside `within` (device pixels) change; a null rectangle stands for the whole image.
void blendHeroBody(QImage& target, const HeroBody& body, QPointF offset = {},
                   const QRect& within = QRect());

// A body made ready for `blendHeroBody` at one pixel ratio: its colours and its place in device
// pixels are worked out once, so laying it over many rectangles of a frame costs their pixels.
class HeroBodyPixels {
  public:
    HeroBodyPixels(const HeroBody& body, qreal ratio, QPointF offset = {});

    // The device pixels it may change; empty for a body of no size.
    QRect reach() const { return reach_; }
    // Lays it over `target` (ARGB32_Premultiplied, at the same ratio) inside `within` only.
    void blend(QImage& target, const QRect& within) const;

    // A premultiplied colour as four floats in 0...1.
    struct Color {
        float red = 0;
        float green = 0;
        float blue = 0;
        float alpha = 0;
    };

  private:
    double cx_ = 0;  // the centre, the highlight and the radii in device pixels
    double cy_ = 0;
    double hx_ = 0;
    double hy_ = 0;
    double radius_ = 0;
    double haloFull_ = 0;
    double haloClear_ = 0;
    double gradientRadius_ = 0;
    Color halo_;
    std::array<Color, 3> stops_{};
    QRect reach_;
};

// The program's icon: the orbit mark at rest on a dark rounded square, `pixels` wide and high,
// transparent outside the square.
QImage orbitMarkIcon(int pixels);

}  // namespace velmora
