#pragma once

#include "kit/screen_refresh.hpp"
#include "map/map_header_presenter.hpp"
#include "map/scrolling_row.hpp"

namespace velmora {

class MapState;

// One chip per kind of file in the focus with its bytes; a chip toggles the model's kind filter.
// Chips that do not fit the row's width wrap onto further rows, whole, so a large desktop font or
// a narrow window never cuts one. Only a chip wider than the whole row overflows: the row then
// scrolls sideways, fades out over its last 28 points, and its content ends 24 points after the
// chips so the last one can be scrolled clear of the fade.
class KindLegend : public ScrollingRow {
  public:
    explicit KindLegend(MapState& map, QWidget* parent = nullptr);

    const std::vector<LegendChip>& chips() const { return chips_; }
    std::vector<QRectF> itemRects() const override;
    void refresh();

    // Where chips `widths` wide and `height` high lie in a legend `width` wide: left to right,
    // a new row below whenever the next chip would reach past the width; 1 point above the
    // first row.
    static std::vector<QRectF> chipRects(const std::vector<double>& widths, double height,
                                         double width);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

    // Where the fade to clear begins, in the row's own coordinates: over its last 28 points, or
    // from the leading edge of a chip the row's end cuts, so no chip shows cut off crisply in
    // the middle. `chips` are the chips' rectangles in the content, scrolled by `offset`.
    static double fadeStart(const std::vector<QRectF>& chips, double offset, double width);

  protected:
    double contentWidth() const override;
    void paintContent(QPainter& painter) override;
    void maskContent(QPainter& painter) override;
    void itemClicked(std::size_t index) override;

  private:
    // The chips' rectangles in a legend `width` wide.
    std::vector<QRectF> rectsFor(double width) const;

    void rebuild();

    MapState& map_;
    std::vector<LegendChip> chips_;
    ScreenRefresh refresh_{*this, [this] { rebuild(); }};
};

}  // namespace velmora
