#pragma once

#include <QImage>
#include <QSize>

namespace velmora {

// A clear (fully transparent) picture of `pixels` device pixels that paints as `pixels` ÷
// `pixelRatio` points, premultiplied for fast drawing: the canvas of every cached layer, sprite
// and mask.
QImage clearImage(QSize pixels, qreal pixelRatio = 1);

}  // namespace velmora
