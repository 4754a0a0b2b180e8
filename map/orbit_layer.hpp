#pragma once

#include <functional>
#include <optional>
#include <span>

#include <QColor>
#include <QImage>
#include <QSizeF>
#include <QString>

#include "engine/system/tint.hpp"
#include "engine/tree/file_kind.hpp"
#include "map/geometry/orbit_drawing.hpp"
#include "map/geometry/orbit_layout.hpp"

class QPainter;

namespace velmora {

// A planet's label texts, measured once per layout.
struct OrbitLabelText {
    QString name;
    QString size;
    double width = 0;  // the wider of the two lines
    double nameHeight = 0;
    double sizeHeight = 0;
};

// Paints one frame of the orbit: a pure function of these fields and the canvas size. The view
// keeps the still parts (stars, ring, sun) and each planet's body as cached pictures and asks for
// them through `drawBackground` and `makeSprite`.
struct OrbitLayer {
    const OrbitLayout* layout = nullptr;
    double reveal = 1;
    double spin = 0;
    const FileNode* hovered = nullptr;
    const FileNode* selected = nullptr;
    std::optional<FileKind> filter;
    // The filter before the last change and how far the planets have faded from it to `filter`.
    std::optional<FileKind> previousFilter;
    double filterProgress = 1;
    bool dark = false;
    std::function<Tint(const OrbitPlanet&)> tint;
    QColor primary;
    QColor secondary;
    // The corner note of the children without a planet, which the labels keep clear of; empty
    // without one.
    MapRect note;

    // The star field (dark only), the orbit ring and the sun.
    void drawBackground(QPainter& painter, QSizeF canvas) const;
    void drawSun(QPainter& painter) const;
    // The planets in order, each finished (moons and label included) before the next. `sprite`
    // gives a cached body for a planet at a scale, or a null picture to paint it directly;
    // `moonSprite` the same for a planet's moon (by index) at a drawn radius; `labels` holds
    // each planet's measured texts.
    void drawPlanets(QPainter& painter, QSizeF canvas,
                     const std::function<QImage(const OrbitPlanet&, double scale)>& sprite,
                     const std::function<QImage(const OrbitPlanet&, std::size_t moon,
                                                double radius)>& moonSprite,
                     const std::vector<OrbitLabelText>& labels) const;
    // Three faint stripes across a large planet.
    static void drawBands(QPainter& painter, QPointF center, double radius, double opacity);
    // The label of `planet` drawn at `center`, clear of the `placed` labels and the sun; returns
    // where it went, or nothing where no place is clear and it was left out.
    std::optional<MapRect> drawLabel(QPainter& painter, const OrbitPlanet& planet, QPointF center,
                                     double labelOpacity, QSizeF canvas, const OrbitLabelText& text,
                                     std::span<const MapRect> placed) const;

    // A planet's glow, body and bands at full opacity, drawn at its final place: the picture the
    // view caches once the orbit is open. Its centre is the picture's centre.
    QImage makeSprite(const OrbitPlanet& planet, double scale, qreal pixelRatio) const;
    // A moon's glow and body at full opacity, `radius` wide, lit from where the sun stands seen
    // from its planet (a moon is too small for the difference to show). Centred in the picture.
    QImage makeMoonSprite(const OrbitPlanet& planet, double radius, qreal pixelRatio) const;

    // A lit sphere with its glow: the planet and moon look.
    static void drawBody(QPainter& painter, QPointF center, double radius, const Tint& tint,
                         double opacity, QPointF sun);

  private:
    // A sprite's clear square of 2 × `half` points, its centre, and where the sun stands from
    // there as seen from `planet`'s drawn place.
    struct SpriteCanvas {
        QImage image;
        QPointF center;
        QPointF sun;
    };
    SpriteCanvas spriteCanvas(const OrbitPlanet& planet, double half, qreal pixelRatio) const;
};

// The measured label texts of every planet of `layout`.
std::vector<OrbitLabelText> measureOrbitLabels(const OrbitLayout& layout);

}  // namespace velmora
