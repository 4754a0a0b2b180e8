#pragma once

#include <QImage>

#include "map/geometry/sunburst_geometry.hpp"
#include "map/map_view.hpp"
#include "map/sunburst_layer.hpp"

namespace velmora {

// The rings of the folder in focus around the centre disc. The segments come from the model; the
// view turns them into pixels, hover and clicks. The rings themselves are cached pictures, redrawn
// on a new layout version, size, pixel ratio, palette, filter or colour mode; hover and selection
// are painted over them.
class SunburstView : public MapView {
    Q_OBJECT

  public:
    explicit SunburstView(AppModel& model, QWidget* parent = nullptr);

    // The rings in the view's coordinates (the largest centred square).
    SunburstGeometry geometry() const;
    void invalidateLayers() override;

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
    SunburstLayer layer() const;
    void ensureLayers(const SunburstLayer& layer, qreal pixelRatio);
    void paintDisc(QPainter& painter, const SunburstLayer& layer);

    // Pictures of the view's size, kept and refilled rather than made anew: `plain` is every
    // segment as drawn with nothing hovered, `dimmed` the same while something is hovered (made
    // on the first hover), `frame` where a hover frame is put together.
    struct Layers {
        QImage faded;
        QImage matching;
        QImage labels;
        QImage plain;
        QImage dimmed;
        QImage frame;
        QImage shade;  // size and palette only, like the two below
        QImage tracks;
        QImage disc;
        QSize size;
        qreal pixelRatio = 0;
        bool valid = false;
        bool dimmedValid = false;
    };
    Layers layers_;
    bool shown_ = false;
};

}  // namespace velmora
