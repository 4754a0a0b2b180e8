#pragma once

#include <QColor>
#include <QPainterPath>
#include <QPointF>

class QPainter;

namespace velmora {

// Paints the soft shadow of a filled `path` (logical coordinates) moved by `offset`, blurred by
// about `blurRadius` points. The shadow is made at a quarter of a point per pixel and smoothly
// enlarged: a blur hides the lost detail, and a shadow under a large segment then costs far less
// than one pass over its outline per step of softness.
void paintBlurredShadow(QPainter& painter, const QPainterPath& path, const QColor& color,
                        double blurRadius, QPointF offset);

}  // namespace velmora
