#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QRectF>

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

// The program's icon: the orbit mark at rest on a dark rounded square, `pixels` wide and high,
// transparent outside the square.
QImage orbitMarkIcon(int pixels);

}  // namespace velmora
