#pragma once

#include <QPalette>
#include <QRectF>

class QPainter;
class QWidget;

namespace velmora {

// The ring that shows which control the keyboard acts on: 2 points of the accent just outside
// `rect`, with its corners rounded by `radius` (grown with the ring). Painted controls draw it
// while they have the focus.
void paintFocusRing(QPainter& painter, const QRectF& rect, double radius, const QPalette& palette);

// Draws the ring over a control the style paints (a button, a text field) while it has the focus:
// the style's own sign of the focus is faint, or for a button the one it gives the default
// button, so in a row of buttons it would not tell where the keyboard is.
void ringOnFocus(QWidget& control);

// Rings every button, check box, field and picker inside `root` that Tab reaches, for a window
// whose controls are all the style's own (a message box, the settings). Asking twice for one
// control draws one ring.
void ringEveryControl(QWidget& root);

}  // namespace velmora
