#pragma once

#include <QColor>

#include "kit/theme.hpp"

class QPainter;
class QPushButton;

namespace velmora {

// The text colour on a control filled with `fill`: white where it reaches 4.5:1, otherwise black,
// which then always does (the two ratios multiply to 21).
QColor textColorOn(const QColor& fill);

// Paints `button` as a filled button: its palette's highlight at full strength (the accent, or
// the tint a caller put there), its title and icon in `textColorOn` that fill. The style's own
// push button would lighten the colour into a tint that reads as disabled.
void paintFilledButton(QPainter& painter, const QPushButton& button);

}  // namespace velmora
