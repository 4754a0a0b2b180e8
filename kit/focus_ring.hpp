#pragma once

#include <QPalette>
#include <QRectF>

class QPainter;

namespace velmora {

// The ring that shows which control the keyboard acts on: 2 points of the accent just outside
// `rect`, with its corners rounded by `radius` (grown with the ring). Painted controls draw it
// while they have the focus.
void paintFocusRing(QPainter& painter, const QRectF& rect, double radius, const QPalette& palette);

}  // namespace velmora
