#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include <QWidget>

#include "engine/classifier/insight.hpp"

class QPainter;

namespace velmora {

// A stacked bar of bytes per deletion verdict, in the order safe, review, personal, system, each
// part in its verdict's colour, on a faint capsule track. Each part names its verdict and size in
// a tooltip.
class VerdictBar : public QWidget {
  public:
    using Bytes = std::map<Insight::Verdict, std::int64_t>;

    struct Segment {
        Insight::Verdict verdict;
        std::int64_t bytes;
        double x;      // from the bar's left edge
        double width;  // at least 2 points
    };

    explicit VerdictBar(Bytes bytes = {}, double height = 10, QWidget* parent = nullptr);

    void setBytes(Bytes bytes);
    const Bytes& bytes() const { return bytes_; }

    // The parts of a bar `width` wide. Verdicts without bytes (missing, zero or negative) have
    // no part and no gap; each other part is max(b × (width − 6) / total, 2) wide, with gaps of 1.5
    // between them, where total is the sum of all values and at least 1.
    static std::vector<Segment> segments(const Bytes& bytes, double width);
    // "Safe to delete · 1.2 GB": the verdict's title, a middle dot and the size.
    static QString segmentToolTip(const Segment& segment);

    static void paint(QPainter& painter, const QRectF& rect, const Bytes& bytes,
                      const QPalette& palette);

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

  private:
    Bytes bytes_;
    double height_;
};

}  // namespace velmora
