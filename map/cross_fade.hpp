#pragma once

#include <QImage>

class QPainter;

namespace velmora {

// Draws `from` and `to` mixed pixel by pixel, `to` at `progress` (0 shows `from`, 1 shows `to`):
// what both pictures show at full strength stays at full strength all the way, unlike two
// pictures drawn over each other at partial opacity. `scratch` is a picture kept by the caller
// and refilled, so a fade makes none per frame.
void drawCrossFade(QPainter& painter, const QImage& from, const QImage& to, double progress,
                   QImage& scratch);

}  // namespace velmora
