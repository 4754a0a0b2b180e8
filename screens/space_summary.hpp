#pragma once

#include <QAbstractButton>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "engine/classifier/insight.hpp"
#include "kit/surface_style.hpp"
#include "screens/overview_presenter.hpp"

namespace velmora {

// The summary bar: one segment per summary part, each at least three points wide, clipped to the
// bar. A click on a segment jumps to its card; each segment names its part in a tooltip.
class SummaryBar : public QWidget {
  public:
    SummaryBar(std::vector<SummarySegment> segments, std::function<void(const QString&)> jump,
               QWidget* parent = nullptr);

    // The segment under `x`, counted from the bar's left edge; -1 in a gap or past the end.
    int segmentAt(double x) const;
    std::vector<double> widths() const;

    QSize sizeHint() const override { return {200, 22}; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

  private:
    std::vector<SummarySegment> segments_;
    std::function<void(const QString&)> jump_;
};

// One legend entry: a dot of the segment's colour, its title and its size.
class LegendEntry : public QAbstractButton {
  public:
    LegendEntry(const SummarySegment& segment, QWidget* parent = nullptr);
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    SummarySegment segment_;
};

// The overview's summary card: the bar, the legend (which wraps), a divider and the four verdict
// totals.
class SpaceSummary : public Card {
  public:
    SpaceSummary(const std::vector<SummarySegment>& segments,
                 const std::map<Insight::Verdict, std::int64_t>& verdictTotals,
                 const std::function<void(const QString&)>& jump, QWidget* parent = nullptr);
};

}  // namespace velmora
