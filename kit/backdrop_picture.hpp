#pragma once

#include <QColor>
#include <QImage>
#include <QPalette>
#include <QRect>
#include <QSize>

class QPainter;

namespace velmora {

// The backdrop of a widget whose size changes, made once per size, glow and palette and then
// only copied. It is painted into memory kept from the last picture while that holds the new
// size: a window dragged larger would otherwise wait at every step for a fresh picture's worth of
// memory to be handed out page by page, which costs more than painting the picture itself.
class BackdropPicture {
  public:
    // Draws `area` (in the widget's coordinates) of the backdrop of a widget of `size`.
    void draw(QPainter& painter, QRect area, QSize size, qreal pixelRatio, const QColor& glow,
              const QPalette& palette);

    // The memory held, in device pixels: at least the last picture's size.
    QSize capacity() const { return image_.size(); }

  private:
    QImage image_;
    QSize size_;
    QColor glow_;
    QColor window_;
};

}  // namespace velmora
