#pragma once

#include <QColor>
#include <QImage>
#include <QPalette>
#include <QSize>

namespace velmora::Theme {

// The main window's detail backdrop for an area of `size` at `pixelRatio`, opaque: the window
// colour, a soft `glow` around (0.38, 0.45) of the area, flat out to 20 points and gone at 620,
// and a faint blue light from the top-right corner, flat out to 10 points and gone at 520.
QImage backdropImage(QSize size, qreal pixelRatio, const QColor& glow, const QPalette& palette);
// The same backdrop for an area of `size` painted into the top-left of `image`, at the image's
// pixel ratio; the rest of the image is left as it was. Does nothing when the area does not fit.
void paintBackdrop(QImage& image, QSize size, const QColor& glow, const QPalette& palette);

}  // namespace velmora::Theme
