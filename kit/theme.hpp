#pragma once

#include <array>

#include <QColor>
#include <QLinearGradient>
#include <QPalette>
#include <QRectF>

#include "engine/system/tint.hpp"

class QPainter;

namespace velmora {

// The shared colours of every screen. Colours written as hue, saturation and brightness take each
// in 0...1; the palette colours follow the application palette, so light and dark both work.
namespace Theme {

// The colour of hue h, saturation s and brightness b (each clamped to 0...1) at `opacity`.
QColor hsb(double h, double s, double b, double opacity = 1.0);
// The colour of `tint` at `opacity`, as `hsb` of its three values.
QColor hsb(const Tint& tint, double opacity = 1.0);

// The colour `c` with its opacity multiplied by `opacity`.
QColor withOpacity(QColor c, double opacity);

// The label colours: the palette's window text at full, 55 % and 30 % opacity.
QColor primary(const QPalette& palette, double opacity = 1.0);
QColor secondary(const QPalette& palette);
QColor tertiary(const QPalette& palette);
// The user's accent colour (the palette's highlight).
QColor accent(const QPalette& palette);
QColor windowBackground(const QPalette& palette);
// The background of controls and cards (the palette's base).
QColor controlBackground(const QPalette& palette);
// True when the window colour is darker than half brightness.
bool isDarkAppearance(const QPalette& palette);

// The signal colours every screen shares: green for what is safe and for success, amber for what
// to check first and for warnings, red for the tint of destructive buttons.
QColor success();
QColor warning();
QColor danger();

// The two colours of a usage meter for a used share, start then end: the system's one table
// (`velmora::usageColors`), so every meter and the desktop widget agree.
std::array<QColor, 2> usageColors(double fraction);

// The accent gradient of large symbols, from the top-left to the bottom-right corner of `rect`.
QLinearGradient accentGradient(const QRectF& rect);

// The main window's detail backdrop: the window colour, a soft `glow` around (0.38, 0.45) of the
// area and a faint blue light from the top-right corner.
void paintBackdrop(QPainter& painter, const QRectF& area, const QColor& glow,
                   const QPalette& palette);

}  // namespace Theme

}  // namespace velmora
