/*
 * Paints a rotating arc whose angle is worked out afresh in each paint from the injected clock.
 * Showing the widget records the start and runs the ticker, whose callback just asks for a
 * repaint, so a late or dropped frame shifts no angle.
 */
#include "kit/spinner.hpp"

#include <QPainter>

#include <algorithm>
#include <chrono>
#include <utility>

#include "kit/motion.hpp"
#include "kit/theme.hpp"

namespace velmora {

Spinner::Spinner(int side, Clock clock, QWidget* parent)
    : QWidget(parent),
      side_(side),
      clock_(std::move(clock)),
      ticker_(*this, 1000 / 30 + 1, [this] { update(); }) {
    setFixedSize(side_, side_);
}

double Spinner::turnDegrees(Date::duration elapsed) {
    const auto milliseconds =
        std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
    // The second remainder keeps a clock that steps back in range: -250 ms gives 750, so 270
    // degrees.
    const auto withinTurn = ((milliseconds % 1000) + 1000) % 1000;
    return static_cast<double>(withinTurn) * 360.0 / 1000.0;
}

void Spinner::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (animationsEnabled()) {
        started_ = clock_();
        ticker_.start();
    }
}

void Spinner::hideEvent(QHideEvent* event) {
    ticker_.stop();
    QWidget::hideEvent(event);
}

void Spinner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double turn = started_ ? turnDegrees(clock_() - *started_) : 0;
    // Qt counts sixteenths of a degree anticlockwise from three o'clock, so 90 is the top and
    // subtracting turns clockwise.
    const int start = static_cast<int>((90 - turn) * 16);
    const double line = std::max(2.0, side_ / 8.0);
    const QRectF ring = QRectF(rect()).adjusted(line, line, -line, -line);
    painter.setPen(QPen(Theme::primary(palette(), 0.12), line));
    painter.drawEllipse(ring);
    painter.setPen(QPen(Theme::secondary(palette()), line, Qt::SolidLine, Qt::RoundCap));
    painter.drawArc(ring, start, -100 * 16);
}

}  // namespace velmora
