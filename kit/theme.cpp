#include "kit/theme.hpp"

#include <algorithm>
#include <cmath>

#include <QPainter>
#include <QRadialGradient>

#include "engine/system/usage_colors.hpp"

namespace velmora::Theme {

namespace {

double unit(double value) {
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

QColor windowBackground(const QPalette& palette) {
    return palette.color(QPalette::Window);
}

QColor controlBackground(const QPalette& palette) {
    return palette.color(QPalette::Base);
}

bool isDarkAppearance(const QPalette& palette) {
    return palette.color(QPalette::Window).valueF() < 0.5f;
}

std::array<QColor, 2> usageColors(double fraction) {
    const UsageColors colors = velmora::usageColors(fraction);
    return {hsb(colors.start), hsb(colors.end)};
}

QLinearGradient accentGradient(const QRectF& rect) {
    static const QColor start = hsb(0.68, 0.62, 0.98);
    static const QColor end = hsb(0.58, 0.70, 0.96);
    QLinearGradient gradient(rect.topLeft(), rect.bottomRight());
    gradient.setColorAt(0, start);
    gradient.setColorAt(1, end);
    return gradient;
}

void paintBackdrop(QPainter& painter, const QRectF& area, const QColor& glow,
                   const QPalette& palette) {
    painter.save();
    painter.fillRect(area, windowBackground(palette));

    auto radial = [&](QPointF centre, double startRadius, double endRadius, QColor color) {
        // A radial gradient that is flat inside `startRadius`: the stops run over the end radius.
        QRadialGradient gradient(centre, endRadius);
        const double inner = std::clamp(startRadius / endRadius, 0.0, 1.0);
        gradient.setColorAt(0, color);
        gradient.setColorAt(inner, color);
        QColor clear = color;
        clear.setAlphaF(0);
        gradient.setColorAt(1, clear);
        painter.fillRect(area, gradient);
    };
    radial(QPointF(area.left() + area.width() * 0.38, area.top() + area.height() * 0.45), 20, 620,
           withOpacity(glow, 0.16));
    radial(area.topRight(), 10, 520, hsb(0.62, 0.50, 1.0, 0.07));
    painter.restore();
}

}  // namespace velmora::Theme
