/*
 * Derives the program's colours from the palette and adjusts them until they contrast enough with
 * their backgrounds. Text shades are the window text colour at reduced opacity, while accent and
 * focus ring colours go through `readableOn`, which rests on `contrastRatio` and
 * `relativeLuminance`. Nothing taken from the palette is stored, so callers get new colours by
 * asking again after a palette change.
 */
#include "kit/theme.hpp"

#include <algorithm>
#include <cmath>

#include "engine/system/usage_colors.hpp"

namespace velmora {

namespace {

// Undoes the sRGB transfer curve, because luminance has to be summed from linear light.
double linear(double channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

}  // namespace

// Alpha plays no part, so a translucent colour is judged as if it were opaque.
double relativeLuminance(const QColor& color) {
    const QColor rgb = color.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) +
           0.0722 * linear(rgb.blueF());
}

double contrastRatio(const QColor& a, const QColor& b) {
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    // The 0.05 keeps the division defined for black; black against white gives 1.05 / 0.05 = 21,
    // and equal colours give 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Mixes the colour towards black or white, whichever contrasts more with the background, and stops
// at the first step that reaches `ratio`. Step 0 is the colour itself, so one that already reads
// keeps its look. The original alpha is kept throughout.
QColor readableOn(const QColor& color, const QColor& background, double ratio) {
    const QColor from = color.toRgb();
    const QColor toward =
        contrastRatio(Qt::black, background) >= contrastRatio(Qt::white, background)
            ? QColor(Qt::black)
            : QColor(Qt::white);
    // The smallest mix in 1/64 steps: the ratio grows with the mix, and the end always reads.
    constexpr int steps = 64;
    for (int step = 0; step <= steps; ++step) {
        const double t = static_cast<double>(step) / steps;
        QColor mixed = QColor::fromRgbF(
            static_cast<float>(from.redF() + (toward.redF() - from.redF()) * t),
            static_cast<float>(from.greenF() + (toward.greenF() - from.greenF()) * t),
            static_cast<float>(from.blueF() + (toward.blueF() - from.blueF()) * t), from.alphaF());
        if (contrastRatio(mixed, background) >= ratio) {
            return mixed;
        }
    }
    // Reached when even pure black or white misses `ratio`, such as 21 against a mid grey; the
    // best available end is returned instead.
    QColor end = toward;
    end.setAlphaF(from.alphaF());
    return end;
}

namespace Theme {

namespace {

double unit(double value) {
    // `std::clamp` would pass NaN through, so it is turned into 0 first.
    if (std::isnan(value)) {
        return 0;
    }
    return std::clamp(value, 0.0, 1.0);
}

}  // namespace

QColor hsb(double h, double s, double b, double opacity) {
    // Qt wants hue in 0...1 with 1 excluded in spirit; a hue of exactly 1 is red like 0.
    double hue = unit(h);
    if (hue >= 1.0) {
        hue = 0.0;
    }
    return QColor::fromHsvF(static_cast<float>(hue), static_cast<float>(unit(s)),
                            static_cast<float>(unit(b)), static_cast<float>(unit(opacity)));
}

QColor hsb(const Tint& tint, double opacity) {
    return hsb(tint.hue, tint.saturation, tint.brightness, opacity);
}

QColor success() {
    return hsb(0.38, 0.65, 0.75);
}

QColor warning() {
    return hsb(0.11, 0.8, 0.92);
}

QColor danger() {
    return hsb(0.99, 0.7, 0.88);
}

QColor withOpacity(QColor c, double opacity) {
    // Multiplies the existing alpha instead of replacing it: a colour at 0.5 with an opacity of
    // 0.55 ends at 0.275.
    c.setAlphaF(static_cast<float>(unit(c.alphaF() * opacity)));
    return c;
}

QColor primary(const QPalette& palette, double opacity) {
    return withOpacity(palette.color(QPalette::WindowText), opacity);
}

QColor secondary(const QPalette& palette) {
    return primary(palette, 0.55);
}

QColor tertiary(const QPalette& palette) {
    return primary(palette, 0.30);
}

QColor accent(const QPalette& palette) {
    return palette.color(QPalette::Highlight);
}

QColor readableAccent(const QPalette& palette, double ratio) {
    QColor color = accent(palette);
    for (const QColor& background : {windowBackground(palette), controlBackground(palette)}) {
        // Each background starts from the result of the one before, so a colour that already suits
        // the second is left alone there.
        color = readableOn(color, background, ratio);
    }
    return color;
}

QColor focusRingColor(const QPalette& palette) {
    QColor color = accent(palette);
    // The contrast calculation ignores alpha, so the ring is made opaque for its result to hold on
    // screen.
    color.setAlphaF(1);
    const QColor window = windowBackground(palette);
    // A row's press, the strongest of a row's shades, over the window.
    const QColor shade = primary(palette, 0.12);
    // Blends the translucent shade over the window by hand, since the contrast needs one solid
    // colour: opaque black text on a white window gives 0.88 in each channel.
    const double a = shade.alphaF();
    const QColor pressed =
        QColor::fromRgbF(static_cast<float>(shade.redF() * a + window.redF() * (1 - a)),
                         static_cast<float>(shade.greenF() * a + window.greenF() * (1 - a)),
                         static_cast<float>(shade.blueF() * a + window.blueF() * (1 - a)));
    for (const QColor& background : {window, controlBackground(palette), pressed}) {
        color = readableOn(color, background, 3.0);
    }
    return color;
}

QColor windowBackground(const QPalette& palette) {
    return palette.color(QPalette::Window);
}

QColor controlBackground(const QPalette& palette) {
    return palette.color(QPalette::Base);
}

bool isDarkAppearance(const QPalette& palette) {
    // The HSV value is the strongest channel, not the perceived brightness, so a saturated blue
    // window counts as light.
    return palette.color(QPalette::Window).valueF() < 0.5f;
}

std::array<QColor, 2> usageColors(double fraction) {
    // The qualifier is needed: a plain `usageColors` would find this function itself.
    const UsageColors colors = velmora::usageColors(fraction);
    return {hsb(colors.start), hsb(colors.end)};
}

QLinearGradient accentGradient(const QRectF& rect) {
    // These ends are fixed rather than taken from the palette, so they are built once and kept.
    static const QColor start = hsb(0.68, 0.62, 0.98);
    static const QColor end = hsb(0.58, 0.70, 0.96);
    QLinearGradient gradient(rect.topLeft(), rect.bottomRight());
    gradient.setColorAt(0, start);
    gradient.setColorAt(1, end);
    return gradient;
}

}  // namespace Theme

}  // namespace velmora
