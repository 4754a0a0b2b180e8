#pragma once

#include "kit/motion.hpp"

namespace velmora::testing {

// Turns the motion switch on for one test and back as it was. The test then moves an animation
// to a chosen moment (`runningSpring(owner, key)->setCurrentTime(ms)`) instead of waiting.
class MotionOn {
  public:
    MotionOn() { setAnimationsEnabled(true); }
    ~MotionOn() { setAnimationsEnabled(before_); }
    MotionOn(const MotionOn&) = delete;
    MotionOn& operator=(const MotionOn&) = delete;

  private:
    bool before_ = animationsEnabled();
};

// Moves the animation `owner` runs under `key` to `milliseconds` after its start; at or past its
// end it finishes. False when none runs.
inline bool springAt(const QObject* owner, const char* key, int milliseconds) {
    SpringAnimation* animation = runningSpring(owner, key);
    if (animation == nullptr) {
        return false;
    }
    animation->setCurrentTime(std::min(milliseconds, animation->duration()));
    return true;
}

// Finishes the animation `owner` runs under `key`, if any.
inline void springToEnd(const QObject* owner, const char* key) {
    if (SpringAnimation* animation = runningSpring(owner, key)) {
        animation->setCurrentTime(animation->duration());
    }
}

}  // namespace velmora::testing
