/*
 * Turns text styles and design sizes into fonts that follow the body font. Sizes pass through a
 * ratio to the design body of 13 and are multiplied by the body's real pixel size, then rounded
 * once in `sized`. Overloads without a body font read the application's font at the time of the
 * call, so fonts already handed out do not follow a later change.
 */
#include "kit/text_style.hpp"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>

#include <algorithm>
#include <cmath>

#include "engine/system/fitted_text.hpp"

namespace velmora {

namespace {

// The design sizes of the styles in points, the body being 13.
constexpr double designBody = 13.0;

double designSize(TextStyle style) {
    switch (style) {
        case TextStyle::largeTitle:
            return 26;
        case TextStyle::title:
            return 22;
        case TextStyle::title2:
            return 17;
        case TextStyle::title3:
            return 15;
        case TextStyle::headline:
        case TextStyle::body:
            return 13;
        case TextStyle::callout:
            return 12;
        case TextStyle::subheadline:
            return 11;
        case TextStyle::footnote:
        case TextStyle::caption:
            return 10;
    }
    return designBody;
}

double bodyPixels(const QFont& body) {
    // A font set in points reports a pixel size of -1, which leads to the lookup below.
    if (body.pixelSize() > 0) {
        return body.pixelSize();
    }
    // Point sizes become pixels at the screen's logical resolution (96 dpi offscreen).
    return QFontInfo(body).pixelSize();
}

QFont sized(const QFont& body, double pixels, QFont::Weight weight) {
    QFont font = body;
    // Qt rejects pixel sizes of zero or less, hence the floor of 1.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixels))));
    font.setWeight(weight);
    return font;
}

}  // namespace

double textScale(TextStyle style) {
    return designSize(style) / designBody;
}

QFont::Weight textWeight(TextStyle style) {
    return style == TextStyle::headline ? QFont::DemiBold : QFont::Normal;
}

double fontScale(const QFont& body) {
    return bodyPixels(body) / designBody;
}

QFont textFont(TextStyle style, const QFont& body) {
    // With a body of 15 pixels, `title` becomes 15 * 22 / 13 = 25.4, rounded to 25.
    return sized(body, bodyPixels(body) * textScale(style), textWeight(style));
}

QFont textFont(TextStyle style) {
    return textFont(style, QGuiApplication::font());
}

QFont textFont(TextStyle style, QFont::Weight weight) {
    QFont font = textFont(style);
    font.setWeight(weight);
    return font;
}

QFont scaledFont(double designPoints, QFont::Weight weight, const QFont& body) {
    return sized(body, designPoints * fontScale(body), weight);
}

QFont scaledFont(double designPoints, QFont::Weight weight) {
    return scaledFont(designPoints, weight, QGuiApplication::font());
}

QFont fittedFont(const QFont& font, const QString& text, double width, double minimumScale) {
    // The text styles size their fonts in pixels; a font sized in points is measured in pixels.
    const int fullSize = font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
    QFont sized = font;
    // The callback changes `sized` on each measurement, so afterwards it may hold a size other
    // than the chosen one and is set again below.
    const int size = fittedTextSize(fullSize, minimumScale, width, [&](int pixels) {
        sized.setPixelSize(pixels);
        return QFontMetricsF(sized).horizontalAdvance(text);
    });
    if (size == fullSize) {
        // Returning the original keeps a size given in points as it was.
        return font;
    }
    sized.setPixelSize(size);
    return sized;
}

}  // namespace velmora
