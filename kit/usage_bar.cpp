/*
 * Draws a usage meter as a rounded track with a gradient fill from its left end. The widget stores
 * a share and a thickness and hands both to the static paint, which works on any painter. There
 * fillLength sets the fill's extent, and the theme picks its two colours from the same share.
 */
#include "kit/usage_bar.hpp"

#include <algorithm>
#include <cmath>

#include <QLinearGradient>
#include <QPainter>

#include "kit/theme.hpp"

namespace velmora {

UsageBar::UsageBar(double fraction, double height, QWidget* parent)
    : QWidget(parent), fraction_(fraction), height_(height) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Whole pixels, rounded up and at least 1: a thickness of 4.5 gives a widget 5 high, in which
    // paintEvent still draws 4.5.
    setFixedHeight(std::max(1, static_cast<int>(std::ceil(height))));
}

void UsageBar::setFraction(double fraction) {
    // NaN is unequal to itself, so without the second test setting NaN again would repaint each
    // time.
    if (fraction_ == fraction || (std::isnan(fraction_) && std::isnan(fraction))) {
        return;
    }
    fraction_ = fraction;
    update();
}

double UsageBar::fillLength(double fraction, double width, double height) {
    double length = 0;
    if (fraction > 1) {
        length = width;
    } else if (fraction > 0) {
        length = width * fraction;
    }
    // A fill shorter than it is thick would lose its round ends. With width 120 and height 6, a
    // share of 0.01 gives 1.2, raised to 6: a dot, which a share of 0 shows too.
    return std::max(length, height);
}

void UsageBar::paint(QPainter& painter, const QRectF& rect, double fraction,
                     const QPalette& palette) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const double h = rect.height();
    painter.setBrush(Theme::primary(palette, 0.08));
    painter.drawRoundedRect(rect, h / 2, h / 2);

    const double length = fillLength(fraction, rect.width(), h);
    const QRectF fill(rect.left(), rect.top(), length, h);
    const auto colors = Theme::usageColors(fraction);
    // Spans the fill and not the track, so the end colour is reached at the fill's end whatever
    // the share.
    QLinearGradient gradient(fill.topLeft(), fill.topRight());
    gradient.setColorAt(0, colors[0]);
    gradient.setColorAt(1, colors[1]);
    painter.setBrush(gradient);
    painter.drawRoundedRect(fill, h / 2, h / 2);
    painter.restore();
}

QSize UsageBar::sizeHint() const {
    return {120, height()};
}

QSize UsageBar::minimumSizeHint() const {
    return {static_cast<int>(std::ceil(height_)), height()};
}

void UsageBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint(painter, QRectF(0, 0, width(), height_), fraction_, palette());
}

}  // namespace velmora
