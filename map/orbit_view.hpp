#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <QImage>

#include "kit/frame_ticker.hpp"
#include "map/geometry/orbit_layout.hpp"
#include "map/map_view.hpp"
#include "map/orbit_layer.hpp"
#include "platform/clock.hpp"

namespace velmora {

// The focus as a sun with its largest children as planets on one orbit and moons circling the
// large folder planets. The layout is computed only when its key (layout version, whole-point
// size) changes; frames apply the opening animation and the moons' spin to it. The still parts
// and each planet's body are cached pictures. The frame timer runs at most 30 times a second,
// only while the view can be seen (not covered or minimised) and something moves (moons, or the
// opening); once the orbit is open a frame repaints only the squares the moons sweep, as often as
// they move half a point.
//
// Every frame is a pure function of the injected clock: the spin is the time since 1 January
// 2001, one turn every 80 s, so hover and clicks hit moons where they are drawn.
class OrbitView : public MapView {
    Q_OBJECT

  public:
    explicit OrbitView(MapHost& model, Clock clock = systemClock(), QWidget* parent = nullptr);

    // The layout for the current model and size, computed now when the key changed.
    const OrbitLayout& layout() const;
    const std::string& layoutKey() const { return key_; }
    // The moons' spin at the clock's current moment.
    double spinNow() const;
    bool isTicking() const { return ticker_.isActive(); }
    void invalidateLayers() override;
    QRectF centerArea() const override;

  protected:
    Target targetAt(QPointF point) const override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;
    void revealChanged() override;
    void focusIdentityChanged() override;
    void treeChanged() override;

  private:
    // The note of the children without a planet, at the bottom right, and where it stands.
    QString noteText() const;
    std::optional<QRectF> noteRect() const;
    OrbitLayer layer() const;
    void nextFrame();
    void updateTimer();
    // Where the sun's label and the count of smaller items are drawn.
    QRegion overlayArea() const;
    void paintOverlays(QPainter& painter) const;

    Clock clock_;
    mutable OrbitLayout layout_;
    mutable std::string key_;
    mutable std::vector<OrbitLabelText> labels_;
    // Pictures of a computed layout, dropped with it: the stars, ring and sun once the orbit is
    // open, and each planet's body at its plain and its hovered scale.
    mutable QImage background_;
    mutable std::vector<std::array<QImage, 2>> sprites_;
    // Each moon's body, plain and hovered.
    mutable std::map<std::pair<const FileNode*, bool>, QImage> moonSprites_;
    qreal spritesRatio_ = 0;
    FrameTicker ticker_;
    // The kind filter shown before the last change, while the planets fade from it.
    std::optional<FileKind> shownFilter_;
    std::optional<FileKind> previousFilter_;
    double filterFade_ = 1;
    bool shown_ = false;
    bool opened_ = false;  // shown once already
};

}  // namespace velmora
