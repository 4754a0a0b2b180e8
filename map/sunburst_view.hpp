#pragma once

#include <QImage>
#include <QTimer>

#include "map/geometry/sunburst_geometry.hpp"
#include "map/layer_image.hpp"
#include "map/map_view.hpp"
#include "map/sunburst_layer.hpp"

namespace velmora {

// The rings of the folder in focus around the centre disc. The segments come from the model; the
// view turns them into pixels, hover and clicks. The rings themselves are cached pictures, redrawn
// on a new layout version, size, pixel ratio, palette, filter or colour mode; hover and selection
// are painted over them. A new kind filter fades the rings to their new strength.
class SunburstView : public MapView {
    Q_OBJECT

  public:
    explicit SunburstView(MapHost& model, QWidget* parent = nullptr);

    // The rings in the view's coordinates (the largest centred square).
    SunburstGeometry geometry() const;
    void invalidateLayers() override;
    QRectF centerArea() const override;

    // While a resize goes on, the kept pictures are shown scaled to the new size; once the size
    // has held still for `settleDelay`, they are made again at that size. `settleResize` does it
    // at once (what the timer calls).
    static constexpr int settleDelay = 250;  // ms
    bool resizeSettling() const { return settle_.isActive(); }
    void settleResize();
    // How many times the rings' pictures were drawn anew (for any reason).
    int layerBuilds() const { return layerBuilds_; }

  protected:
    Target targetAt(QPointF point) const override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;
    void revealChanged() override;
    void focusIdentityChanged() override;
    void treeChanged() override;

  private:
    SunburstLayer layer() const;
    void ensureLayers(const SunburstLayer& layer, qreal pixelRatio);
    void paintDisc(QPainter& painter, const SunburstLayer& layer);
    // The kept pictures can stand in for the rings at the view's size, scaled.
    bool canScaleLayers(qreal pixelRatio) const;
    void paintScaled(QPainter& painter, const SunburstLayer& layer);
    // The rings and their labels as one picture.
    QImage ringsPicture() const;
    // Keeps the rings shown now and fades from them to the next with the filter's spring.
    void fadeFilter();
    void fadeDiscOnNewSubject();

    // Pictures of the view's size, kept and refilled rather than made anew: `plain` is the
    // tracks and every segment as drawn with nothing hovered, `dimmed` the same while something
    // is hovered (made on the first hover), `frame` where a hover frame is put together.
    struct Layers {
        LayerImage faded;
        LayerImage matching;
        LayerImage labels;
        LayerImage plain;
        LayerImage dimmed;
        LayerImage frame;
        LayerImage shade;  // size and palette only, like the two below
        LayerImage tracks;
        QImage disc;  // the square around the centre disc
        QPointF discOrigin;
        QSize size;
        qreal pixelRatio = 0;
        bool valid = false;
        bool dimmedValid = false;
    };
    Layers layers_;
    QImage filterFrom_;  // the rings before the kind filter changed, while they fade
    QImage filterTo_;
    QImage fadeScratch_;
    double filterFade_ = 1;
    // What the centre disc speaks of (compared, never read) and how far its text has faded in.
    const void* discSubject_ = nullptr;
    double discFade_ = 1;
    QTimer settle_;
    bool settleDue_ = false;  // the next paint makes the pictures at the view's size
    int layerBuilds_ = 0;
    bool shown_ = false;
    bool opened_ = false;  // shown once already
};

}  // namespace velmora
