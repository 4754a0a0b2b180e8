#pragma once

#include <array>

#include <QColor>
#include <QLinearGradient>
#include <QPalette>
#include <QRectF>

#include "engine/system/tint.hpp"

namespace velmora {

// The WCAG 2 relative luminance of `color` (its opacity ignored), 0 for black to 1 for white.
double relativeLuminance(const QColor& color);
// The WCAG 2 contrast ratio of two opaque colours, 1 to 21.
double contrastRatio(const QColor& a, const QColor& b);
// `color` mixed toward black on a light `background`, or toward white on a dark one, just far
// enough to reach `ratio` against it (so its hue stays); unchanged when it reads already.
QColor readableOn(const QColor& color, const QColor& background, double ratio);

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
// The accent where it is the text or the symbol itself, on the window or on a card: at least
// `ratio` against both (4.5 for text, 3 for symbols). The desktop's accent is chosen for fills,
// and a bright one on a dark window reads too faintly as text.
QColor readableAccent(const QPalette& palette, double ratio);
// The focus ring's colour: the accent, opaque, moved to 3:1 against what a ring lies on (the
// window, a card, and a row's hover or press over the window).
QColor focusRingColor(const QPalette& palette);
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

}  // namespace Theme

}  // namespace velmora
