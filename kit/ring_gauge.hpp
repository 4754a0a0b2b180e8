#pragma once

#include <QString>
#include <QWidget>

class QPainter;

namespace velmora {

// A circular usage meter: a faint track and an arc from 12 o'clock clockwise in the usage
// colours of `fraction`, optionally with the percentage in the middle. It fills the largest
// centred square of its frame, the stroke kept inside.
class RingGauge : public QWidget {
  public:
    explicit RingGauge(double fraction = 0, double lineWidth = 4, bool showsLabel = false,
                       QWidget* parent = nullptr);

    void setFraction(double fraction);
    double fraction() const { return fraction_; }
    double lineWidth() const { return lineWidth_; }
    bool showsLabel() const { return showsLabel_; }

    // The share of the circle the arc covers: min(1, max(0.001, fraction)), so an empty gauge
    // still shows a dot. A share that is not a number gives the dot too.
    static double trim(double fraction);
    // The label: the unclamped share as a whole percentage in the user's locale.
    static QString labelText(double fraction);

    // Draws the gauge centred in `frame`; the label, when asked for, in `labelColor`.
    static void paint(QPainter& painter, const QRectF& frame, double fraction, double lineWidth,
                      bool showsLabel, const QPalette& palette, const QColor& labelColor);

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    double fraction_;
    double lineWidth_;
    bool showsLabel_;
};

}  // namespace velmora
