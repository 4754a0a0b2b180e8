/*
 * Draws a spinning arc over a faint ring: while the widget is shown with animations on, a timer
 * requests repaints, and each paint derives the angle from elapsed time.
 */
#include "uninstaller/busy_indicator.hpp"

#include <QPainter>
#include <QTimer>

#include "kit/motion.hpp"
#include "kit/theme.hpp"

namespace velmora {

BusyIndicator::BusyIndicator(int side, QWidget* parent)
    : QWidget(parent), side_(side), timer_(new QTimer(this)) {
    setFixedSize(side_, side_);
    // The tick only triggers a repaint, about 18 degrees apart; late ticks make the motion
    // coarser, not slower.
    timer_->setInterval(50);
    connect(timer_, &QTimer::timeout, this, qOverload<>(&QWidget::update));
}

void BusyIndicator::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (animationsEnabled()) {
        clock_.start();
        timer_->start();
    }
}

void BusyIndicator::hideEvent(QHideEvent* event) {
    timer_->stop();
    QWidget::hideEvent(event);
}

void BusyIndicator::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double line = std::max(2.0, side_ / 8.0);
    const QRectF ring = QRectF(rect()).adjusted(line, line, -line, -line);
    painter.setPen(QPen(Theme::primary(palette(), 0.12), line));
    painter.drawEllipse(ring);
    // One turn a second; still when not animated.
    const int start = clock_.isValid() ? static_cast<int>(clock_.elapsed() % 1000) * 360 / 1000 : 0;
    painter.setPen(QPen(Theme::secondary(palette()), line, Qt::SolidLine, Qt::RoundCap));
    // Qt counts sixteenths of a degree counter-clockwise from three o'clock, so 90 starts at the
    // top and the negative span runs clockwise; at 250 ms, start is 90 and the arc begins at three
    // o'clock.
    painter.drawArc(ring, (90 - start) * 16, -100 * 16);
}

}  // namespace velmora
