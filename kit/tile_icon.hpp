#pragma once

#include <string>

#include <QColor>
#include <QWidget>

class QPainter;

namespace velmora {

// A symbol in white on a rounded square of `tint` (a gentle top-to-bottom shade and a soft
// shadow of the tint), `size` points on a side. Rows and cards use it as their leading icon.
class TileIcon : public QWidget {
  public:
    TileIcon(std::string symbol, QColor tint, double size, QWidget* parent = nullptr);

    void setSymbol(std::string symbol);
    void setTint(QColor tint);

    // Draws a tile with its top-left corner at `topLeft`. The shadow reaches about 4 points
    // below and 3 beside the square.
    static void paint(QPainter& painter, QPointF topLeft, std::string_view symbol,
                      const QColor& tint, double size);
    // The room around the square that the shadow needs.
    static constexpr int shadowRoom = 4;

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    std::string symbol_;
    QColor tint_;
    double size_;
};

}  // namespace velmora
