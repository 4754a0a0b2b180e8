/*
 * Draws a ring for a share of use, as a widget or straight onto a given painter. paintEvent only
 * passes the widget's state to the static paint(), so both routes draw alike. The arc is bounded
 * and the label is not: at 1.3 the ring is full and the label reads 130 %.
 */
#include "kit/ring_gauge.hpp"

#include <algorithm>
#include <cmath>

#include <QConicalGradient>
#include <QFontMetricsF>
#include <QPainter>

#include "kit/percent_text.hpp"
#include "kit/text_style.hpp"
#include "kit/theme.hpp"

namespace velmora {

RingGauge::RingGauge(double fraction, double lineWidth, bool showsLabel, QWidget* parent)
    : QWidget(parent), fraction_(fraction), lineWidth_(lineWidth), showsLabel_(showsLabel) {}

void RingGauge::setFraction(double fraction) {
    // NaN never equals itself, so without the second test a gauge holding NaN would repaint at
    // every call.
    if (fraction_ == fraction || (std::isnan(fraction_) && std::isnan(fraction))) {
        return;
    }
    fraction_ = fraction;
    update();
}

double RingGauge::trim(double fraction) {
    if (std::isnan(fraction)) {
        return 0.001;
    }
    return std::min(1.0, std::max(0.001, fraction));
}

QString RingGauge::labelText(double fraction) {
    return percentText(fraction, 0);
}

void RingGauge::paint(QPainter& painter, const QRectF& frame, double fraction, double lineWidth,
                      bool showsLabel, const QPalette& palette, const QColor& labelColor) {
    const double side = std::min(frame.width(), frame.height());
    if (side <= lineWidth) {
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF square(frame.center().x() - side / 2, frame.center().y() - side / 2, side, side);
    // A stroke is centred on its path, so the path moves in by half a line: a side of 40 and a
    // line of 4 give a circle 36 wide, its stroke reaching 40.
    const QRectF circle =
        square.adjusted(lineWidth / 2, lineWidth / 2, -lineWidth / 2, -lineWidth / 2);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Theme::primary(palette, 0.08), lineWidth, Qt::SolidLine, Qt::FlatCap));
    painter.drawEllipse(circle);

    const auto colors = Theme::usageColors(fraction);
    // The stops c1, c2, c1 are symmetric, so the gradient's direction does not matter; it only
    // has to start at 12 o'clock (90 degrees in Qt's counter-clockwise angles).
    QConicalGradient gradient(circle.center(), 90);
    gradient.setColorAt(0, colors[0]);
    gradient.setColorAt(0.5, colors[1]);
    gradient.setColorAt(1, colors[0]);
    painter.setPen(QPen(QBrush(gradient), lineWidth, Qt::SolidLine, Qt::RoundCap));
    const double t = trim(fraction);
    // Qt measures arcs in sixteenths of a degree, negative for clockwise: 0.25 gives -1440, and
    // the least share, 0.001, gives -6, which the round caps turn into a dot.
    const int span = -std::max(1, static_cast<int>(std::lround(t * 360 * 16)));
    painter.drawArc(circle, 90 * 16, span);

    if (showsLabel) {
        QFont font = scaledFont(lineWidth * 1.6, QFont::DemiBold);
        const QString text = labelText(fraction);
        // The circle runs along the stroke's middle, so one line width less is the inner diameter:
        // 36 becomes 32.
        const double room = circle.width() - lineWidth;
        const int full = font.pixelSize();
        // Shrink towards half size until the text fits inside the ring.
        for (int px = full; px >= std::max(1, full / 2); --px) {
            font.setPixelSize(px);
            if (QFontMetricsF(font).horizontalAdvance(text) <= room) {
                break;
            }
        }
        painter.setFont(font);
        painter.setPen(labelColor);
        painter.drawText(circle, Qt::AlignCenter, text);
    }
    painter.restore();
}

QSize RingGauge::sizeHint() const {
    const int side = static_cast<int>(std::ceil(lineWidth_ * 10));
    return {side, side};
}

void RingGauge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint(painter, QRectF(rect()), fraction_, lineWidth_, showsLabel_, palette(),
          palette().color(QPalette::WindowText));
}

}  // namespace velmora
