#include "kit/frame_ticker.hpp"

#include <utility>

#include <QEvent>
#include <QWidget>
#include <QWindow>

#include "kit/window_coverage.hpp"

namespace velmora {

bool isWidgetSeen(const QWidget& widget) {
    if (!widget.isVisible()) {
        return false;
    }
    QWindow* shown = widget.window()->windowHandle();
    return shown != nullptr && shown->isExposed() && !isWindowObscured(*shown);
}

FrameTicker::FrameTicker(QWidget& widget, int intervalMilliseconds, std::function<void()> tick,
                         SeenCheck seen)
    : widget_(widget), tick_(std::move(tick)), seen_(std::move(seen)) {
    timer_.setInterval(intervalMilliseconds);
    connect(&timer_, &QTimer::timeout, this, &FrameTicker::nextFrame);
}

void FrameTicker::setInterval(int milliseconds) {
    if (timer_.interval() != milliseconds) {
        timer_.setInterval(milliseconds);
    }
}

void FrameTicker::start() {
    wanted_ = true;
    watchWindow();
    if (!timer_.isActive()) {
        timer_.start();
    }
}

void FrameTicker::stop() {
    wanted_ = false;
    timer_.stop();
}

void FrameTicker::nextFrame() {
    if (!seen_(widget_)) {
        // Nothing is drawn while nobody can see it; the window's next expose starts it again.
        timer_.stop();
        return;
    }
    tick_();
}

void FrameTicker::watchWindow() {
    // The window a widget lives in can change (made, or the widget moved to another), so the
    // one watched is the one it has when the picture starts moving.
    QWindow* window = widget_.window()->windowHandle();
    if (window == watched_) {
        return;
    }
    if (watched_ != nullptr) {
        watched_->removeEventFilter(this);
    }
    watched_ = window;
    if (window != nullptr) {
        window->installEventFilter(this);
    }
}

bool FrameTicker::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Expose && watched == watched_ && wanted_ && !timer_.isActive() &&
        widget_.isVisible()) {
        timer_.start();
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace velmora
