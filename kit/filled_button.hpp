#pragma once

#include <QColor>

class QPainter;
class QPushButton;

namespace velmora {

// The WCAG 2 relative luminance of `color` (its opacity ignored), 0 for black to 1 for white.
double relativeLuminance(const QColor& color);
// The WCAG 2 contrast ratio of two opaque colours, 1 to 21.
double contrastRatio(const QColor& a, const QColor& b);

// The text colour on a control filled with `fill`: white where it reaches 4.5:1, otherwise black,
// which then always does (the two ratios multiply to 21).
QColor textColorOn(const QColor& fill);

// Paints `button` as a filled button: its palette's highlight at full strength (the accent, or
// the tint a caller put there), its title and icon in `textColorOn` that fill. The style's own
// push button would lighten the colour into a tint that reads as disabled.
void paintFilledButton(QPainter& painter, const QPushButton& button);

}  // namespace velmora
