#pragma once

#include <QWidget>

#include <vector>

namespace velmora {

// A row of painted items wider than its space, scrolled sideways by the wheel or a trackpad
// without a scroll bar: the base of the breadcrumbs and the kind legend. Subclasses lay their
// items out in content coordinates and paint them; the row maps clicks to an item. The row is
// reached with Tab; the arrow keys move a focus ring from item to item, Space or Return clicks
// the ringed item.
class ScrollingRow : public QWidget {
  public:
    explicit ScrollingRow(QWidget* parent = nullptr);

    double offset() const { return offset_; }
    // Scrolls so the content's right edge meets the row's right edge (or to the start when the
    // content fits).
    void scrollToEnd();
    double maximumOffset() const;

  protected:
    // Content coordinates of each clickable item, in order, and the content's width.
    virtual std::vector<QRectF> itemRects() const = 0;
    virtual double contentWidth() const = 0;
    virtual void paintContent(QPainter& painter) = 0;
    virtual void itemClicked(std::size_t index) = 0;
    // A mask over the painted content, applied before it is shown; none by default.
    virtual void maskContent(QPainter& /*painter*/) {}

    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    // Keeps the offset within the content after the content changed.
    void clampOffset();

  private:
    // Scrolls so item `index` is wholly in view.
    void reveal(std::size_t index);

    double offset_ = 0;
    std::size_t keyItem_ = 0;  // the item the keyboard acts on while the row has the focus
};

}  // namespace velmora
