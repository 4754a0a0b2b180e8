#pragma once

#include <QPalette>

class QApplication;

namespace velmora {

enum class Appearance { light, dark };

// The fixed light and dark palettes of tests and screenshots (accent blue).
QPalette fixedPalette(Appearance appearance);

// Pins everything that would make a rendered widget differ between machines and runs: the
// Fusion style, DejaVu Sans at 13 pixels, the fixed palette, US English number formats, no
// cursor blinking, the symbol font loaded, and every animation off. Tests and the screenshot
// program call it once after creating the application, and again to switch the palette.
void applyFixedAppearance(QApplication& app, Appearance appearance);

}  // namespace velmora
