#pragma once

#include <string>
#include <vector>

#include <QImage>

#include "map/geometry/treemap_layout.hpp"
#include "map/map_view.hpp"

namespace velmora {

// The tiles laid out for one key (layout version and whole-point size). Created empty with the
// view, so a new view always lays out once.
struct TreemapCache {
    std::string key;
    std::vector<TreemapTile> tiles;
};

// The blocks of the folder in focus as a squarified treemap. The layout is cached under its key;
// the painted tiles are one cached picture, redrawn on a new layout, pixel ratio, palette, filter
// or colour mode, with hover and selection outlines painted over it. A click never goes up a
// level here. A new focus fades the new blocks in over the old ones; a new kind filter fades
// the blocks to their new strength.
class TreemapView : public MapView {
    Q_OBJECT

  public:
    explicit TreemapView(MapParts parts, QWidget* parent = nullptr);

    // The tiles for the current model and size, laid out now when the key changed.
    const std::vector<TreemapTile>& tiles() const;
    const TreemapCache& cache() const { return cache_; }
    void invalidateLayers() override;

  protected:
    Target targetAt(QPointF point) const override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void treeChanged() override;
    void focusIdentityChanged() override;

  private:
    void paintTiles(QPainter& painter) const;
    void ensureBase(qreal pixelRatio);
    // Keeps the picture shown now and fades from it to the next with the filter's spring.
    void fadeFilter();

    mutable TreemapCache cache_;
    QImage base_;
    bool baseValid_ = false;
    QImage previous_;  // the picture of the focus before the last layout change
    QImage outgoing_;  // what fades out while a new focus fades in
    double transition_ = 1;
    QImage filterFrom_;  // the blocks before the kind filter changed, while they fade
    QImage fadeScratch_;
    double filterFade_ = 1;
};

}  // namespace velmora
