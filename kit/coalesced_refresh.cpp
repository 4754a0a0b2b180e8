/*
 * Folds repeated requests into one call of the refresh, using a zero-interval single-shot timer
 * whose active state is the pending flag.
 */
#include "kit/coalesced_refresh.hpp"

namespace velmora {

CoalescedRefresh::CoalescedRefresh(std::function<void()> refresh) : refresh_(std::move(refresh)) {
    timer_.setSingleShot(true);
    timer_.setInterval(0);
    QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] { refresh_(); });
}

void CoalescedRefresh::request() {
    if (!timer_.isActive()) {
        timer_.start();
    }
}

void CoalescedRefresh::cancel() {
    timer_.stop();
}

void CoalescedRefresh::runNow() {
    // Stopped first, so a request made during the refresh stays pending.
    timer_.stop();
    refresh_();
}

}  // namespace velmora
