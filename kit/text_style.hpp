#pragma once

#include <QFont>

namespace velmora {

// The text styles of the screens. Sizes are relative to the desktop's body font, so the program
// follows the user's font size; each style has its own weight.
enum class TextStyle {
    largeTitle,
    title,
    title2,
    title3,
    headline,
    body,
    callout,
    subheadline,
    footnote,
    caption,
};

// The size of a style as a multiple of the body size, and its weight.
double textScale(TextStyle style);
QFont::Weight textWeight(TextStyle style);

// The font of a style on top of `body` (the desktop's body font when not given).
QFont textFont(TextStyle style);
QFont textFont(TextStyle style, const QFont& body);
// The same style at another weight.
QFont textFont(TextStyle style, QFont::Weight weight);

// A font of a fixed design size in points of the layouts (13 being the body size), scaled to the
// desktop's body font, at `weight`.
QFont scaledFont(double designPoints, QFont::Weight weight = QFont::Normal);
QFont scaledFont(double designPoints, QFont::Weight weight, const QFont& body);

// `font` at the size at which `text` fits `width` on one line, down to `minimumScale` of its own
// size (the system's `fittedTextSize`); below that the caller cuts the text.
QFont fittedFont(const QFont& font, const QString& text, double width, double minimumScale);

// The body font's size in pixels divided by the design body size: lengths of the layouts stay
// in points, fonts scale by this.
double fontScale(const QFont& body);

}  // namespace velmora
