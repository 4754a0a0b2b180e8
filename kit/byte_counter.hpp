#pragma once

#include <QObject>

#include <cstdint>
#include <functional>

#include "kit/motion.hpp"

namespace velmora {

// A byte count that rolls to each new value instead of jumping: the scanning total, the tray's
// total, an application's sizes. Its spring never passes the target, since a total that
// overshot would for a moment claim more than there is (or less).
class ByteCounter {
  public:
    static constexpr Spring spring{0.5, 1.0};
    // The key of its animation on the owner (`runningSpring`).
    static constexpr const char* animationKey = "byteCount";

    // `owner` runs the animation (one counter per owner) and `show` receives each value.
    ByteCounter(QObject* owner, std::function<void(std::int64_t)> show);

    // Rolls from the value shown to `bytes`; jumps there at once when `animated` is false. A
    // roll already on its way to `bytes` goes on undisturbed.
    void rollTo(std::int64_t bytes, bool animated = true);
    std::int64_t shown() const { return shown_; }
    std::int64_t target() const { return target_; }

  private:
    void show(std::int64_t bytes);

    QObject* owner_;
    std::function<void(std::int64_t)> show_;
    std::int64_t shown_ = 0;
    std::int64_t target_ = 0;
};

}  // namespace velmora
