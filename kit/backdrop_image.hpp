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

}  // namespace velmora::Theme
