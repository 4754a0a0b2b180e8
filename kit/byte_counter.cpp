#include "kit/byte_counter.hpp"

#include <algorithm>
#include <cmath>

namespace velmora {

ByteCounter::ByteCounter(QObject* owner, std::function<void(std::int64_t)> show)
    : owner_(owner), show_(std::move(show)) {}

void ByteCounter::rollTo(std::int64_t bytes, bool animated) {
    // Asked again for the value it is rolling to, it rolls on: starting over from the value
    // shown would make the figure stall for a moment.
    if (animated && bytes == target_ && runningSpring(owner_, animationKey) != nullptr) {
        return;
    }
    target_ = bytes;
    if (!animated || bytes == shown_) {
        stopSpring(owner_, animationKey);
        show(bytes);
        return;
    }
    const std::int64_t from = shown_;
    animateSpring(owner_, animationKey, spring, static_cast<double>(from),
                  static_cast<double>(bytes), [this, from, bytes](const QVariant& value) {
                      // Rounding never takes the figure outside the way it travels.
                      const auto at = static_cast<std::int64_t>(std::llround(value.toDouble()));
                      show(std::clamp(at, std::min(from, bytes), std::max(from, bytes)));
                  });
}

void ByteCounter::show(std::int64_t bytes) {
    shown_ = bytes;
    if (show_) {
        show_(bytes);
    }
}

}  // namespace velmora
