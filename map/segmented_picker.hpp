#pragma once

#include <QWidget>

#include <functional>
#include <string>
#include <vector>

namespace velmora {

// A row of segments of which one is chosen, drawn as one capsule track with the chosen segment
// raised: the list's "Contents / Largest Files" and the toolbar's "Rings / Blocks / Orbit".
// Reached with Tab; the left and right arrow keys choose the neighbouring segment.
class SegmentedPicker : public QWidget {
  public:
    struct Segment {
        QString title;
        std::string symbol;  // a symbol name, or empty for text only
    };

    explicit SegmentedPicker(std::vector<Segment> segments, QWidget* parent = nullptr);

    int current() const { return current_; }
    // Shows `index` as chosen without calling back.
    void setCurrent(int index);
    // Called with the segment the user chose (also when it was chosen already: not called).
    void setOnChoose(std::function<void(int)> choose) { choose_ = std::move(choose); }
    // Compact, the segments that have a symbol show it alone, without their titles.
    void setCompact(bool compact);
    bool isCompact() const { return compact_; }
    // Each segment's rectangle in the widget.
    std::vector<QRectF> segmentRects() const;

    QSize sizeHint() const override;
    // The width the picker asks for with its titles, or compact.
    int naturalWidth(bool compact) const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    double segmentWidth(const Segment& segment, bool compact) const;
    void choose(int index);

    std::vector<Segment> segments_;
    int current_ = 0;
    bool compact_ = false;
    std::function<void(int)> choose_;
};

}  // namespace velmora
