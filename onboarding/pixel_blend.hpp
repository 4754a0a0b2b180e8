#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>

namespace velmora {

// Pixel work for a picture put together from cached pieces every frame, done by hand: the painter
// would hand every operation taller than about a hundred rows to its thread pool, and waking
// those threads thirty times a second costs more than the work itself. All images are
// ARGB32_Premultiplied; rectangles are in device pixels and are cut to the images.

// Copies the pixels of `source` inside `rect` to the same place in `target`.
void copyPixels(QImage& target, const QImage& source, const QRect& rect);

// Lays `sprite`, its top-left corner at `at` in `target`, over `target` (source over), inside
// `within` only.
void blendOver(QImage& target, const QImage& sprite, QPoint at, const QRect& within);

// Scales every pixel of `target` inside `rect` by the alpha of the same pixel of `mask`, a
// Format_Alpha8 image of the same size.
void applyMask(QImage& target, const QImage& mask, const QRect& rect);

}  // namespace velmora
