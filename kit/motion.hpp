#pragma once

#include <functional>

#include <QVariant>
#include <QVariantAnimation>

namespace velmora {

// A damped spring: `response` is the period in seconds of the undamped motion, `damping` the
// damping fraction (1 settles without overshoot, below 1 overshoots once or more).
struct Spring {
    double response = 0.5;
    double damping = 1.0;
};

// The spring's progress from 0 towards 1 after `seconds` (0 at 0; may pass 1 below critical
// damping). A response of 0 or less jumps to 1 at once.
double springProgress(Spring spring, double seconds);
// The time after which the spring stays within 0.1 % of its end, at most 10 s.
double springSettleSeconds(Spring spring);

// The one switch for motion: when off, every animation of the program jumps to its end state
// (tests and screenshots turn it off). On by default. Main thread only.
void setAnimationsEnabled(bool enabled);
bool animationsEnabled();

// A value animation that follows a spring instead of an easing curve. Its duration is the
// spring's settle time.
class SpringAnimation : public QVariantAnimation {
  public:
    explicit SpringAnimation(Spring spring, QObject* parent = nullptr);

  protected:
    QVariant interpolated(const QVariant& from, const QVariant& to, qreal progress) const override;

  private:
    Spring spring_;
};

// Moves a value from `from` to `to` with `spring`, calling `apply` with each value, `from` at
// once. With the motion switch off `apply` gets `to` at once and nothing is started. The animation
// belongs to `owner` and ends when it is destroyed; starting another for the same owner and `key`
// stops the earlier one.
void animateSpring(QObject* owner, const char* key, Spring spring, const QVariant& from,
                   const QVariant& to, const std::function<void(const QVariant&)>& apply);

// The animation `owner` runs under `key`, or null when none runs. Tests move it to a chosen
// moment with `setCurrentTime` instead of waiting for it.
SpringAnimation* runningSpring(const QObject* owner, const char* key);

// Stops the animation `owner` runs under `key`, leaving the value where it stands.
void stopSpring(QObject* owner, const char* key);

}  // namespace velmora
