#pragma once

#include <QWidget>

class QPainter;

namespace velmora {

// A horizontal usage meter: a faint capsule track and a fill in the usage colours of `fraction`,
// at least as long as the bar is thick. It is exactly `height` high and takes the width it gets.
class UsageBar : public QWidget {
  public:
    explicit UsageBar(double fraction = 0, double height = 6, QWidget* parent = nullptr);

    void setFraction(double fraction);
    double fraction() const { return fraction_; }
    double barHeight() const { return height_; }

    // The fill's length in a bar `width` long: 0 for a share of 0 or less (and for one that is
    // not a number), the whole width above 1, width × share otherwise; never below `height`.
    static double fillLength(double fraction, double width, double height);

    // Draws the bar in `rect` (its height is the bar's thickness).
    static void paint(QPainter& painter, const QRectF& rect, double fraction,
                      const QPalette& palette);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    double fraction_;
    double height_;
};

}  // namespace velmora
