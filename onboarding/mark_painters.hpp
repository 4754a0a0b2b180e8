#pragma once

#include <QColor>
#include <QImage>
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

// The program's icon: the orbit mark at rest on a dark rounded square, `pixels` wide and high,
// transparent outside the square.
QImage orbitMarkIcon(int pixels);

}  // namespace velmora
