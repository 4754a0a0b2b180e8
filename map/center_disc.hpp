#pragma once

class QPainter;
class QPalette;

namespace velmora {

class MapState;
struct SunburstGeometry;

// The disc in the middle of the rings, in two halves: the disc itself, which depends on the size
// and the palette only (the view keeps it as a picture), and what it says: the hovered item (else
// the focus) with its symbol, name and size, and below them "Click to go back" when nothing is
// hovered and the focus can go up, or the hovered item's share of the focus. The disc takes no
// clicks of its own: the view's hit test sees the centre and goes up a level.
void paintCenterDiscSurface(QPainter& painter, const SunburstGeometry& geo,
                            const QPalette& palette);
void paintCenterDiscContent(QPainter& painter, const MapState& map, const SunburstGeometry& geo,
                            const QPalette& palette);

}  // namespace velmora
