#include "kit/focus_ring.hpp"

#include <QPainter>

#include "kit/theme.hpp"

namespace velmora {

void paintFocusRing(QPainter& painter, const QRectF& rect, double radius, const QPalette& palette) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Theme::withOpacity(Theme::accent(palette), 0.85), 2));
    // Inside the widget's own rectangle, so no neighbour has to repaint it.
    painter.drawRoundedRect(rect.adjusted(1, 1, -1, -1), radius, radius);
    painter.restore();
}

}  // namespace velmora
