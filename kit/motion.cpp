#include "kit/motion.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace velmora {

namespace {

bool motionOn = true;

}  // namespace

double springProgress(Spring spring, double seconds) {
    if (spring.response <= 0 || seconds <= 0) {
        return spring.response <= 0 ? 1.0 : 0.0;
    }
    const double omega = 2 * std::numbers::pi / spring.response;
    const double zeta = std::max(spring.damping, 0.0);
    const double t = seconds;
    if (zeta >= 1.0) {
        // Critically damped (over-damping is treated as critical: it only ever slows the end).
        return 1.0 - (1.0 + omega * t) * std::exp(-omega * t);
    }
    const double omegaD = omega * std::sqrt(1.0 - zeta * zeta);
    const double decay = std::exp(-zeta * omega * t);
    return 1.0 - decay * (std::cos(omegaD * t) + zeta * omega / omegaD * std::sin(omegaD * t));
}

double springSettleSeconds(Spring spring) {
    if (spring.response <= 0) {
        return 0;
    }
    // Walk forward in steps of 1 ms until the rest stays inside the band for a whole response.
    constexpr double step = 0.001;
    constexpr double limit = 10.0;
    double lastOutside = 0;
    for (double t = 0; t < limit; t += step) {
        if (std::abs(1.0 - springProgress(spring, t)) > 0.001) {
            lastOutside = t;
        } else if (t - lastOutside > spring.response) {
            break;
        }
    }
    return std::min(lastOutside + step, limit);
}

void setAnimationsEnabled(bool enabled) {
    motionOn = enabled;
}

bool animationsEnabled() {
    return motionOn;
}

SpringAnimation::SpringAnimation(Spring spring, QObject* parent)
    : QVariantAnimation(parent), spring_(spring) {
    setEasingCurve(QEasingCurve::Linear);
    setDuration(std::max(1, static_cast<int>(std::lround(springSettleSeconds(spring) * 1000))));
}

QVariant SpringAnimation::interpolated(const QVariant& from, const QVariant& to,
                                       qreal progress) const {
    const double seconds = progress * duration() / 1000.0;
    const double eased = progress >= 1.0 ? 1.0 : springProgress(spring_, seconds);
    // Qt's interpolators clamp nothing, so an overshoot past 1 carries through.
    return QVariantAnimation::interpolated(from, to, eased);
}

namespace {

QString springName(const char* key) {
    return QStringLiteral("velmora_spring_") + QString::fromLatin1(key);
}

}  // namespace

SpringAnimation* runningSpring(const QObject* owner, const char* key) {
    // A finished animation waits for its deletion a little longer.
    auto* animation =
        owner->findChild<SpringAnimation*>(springName(key), Qt::FindDirectChildrenOnly);
    return animation != nullptr && animation->state() != QAbstractAnimation::Stopped ? animation
                                                                                     : nullptr;
}

void stopSpring(QObject* owner, const char* key) {
    if (auto* running =
            owner->findChild<SpringAnimation*>(springName(key), Qt::FindDirectChildrenOnly)) {
        // Started with DeleteWhenStopped, so stopping also disposes of it (later).
        running->setObjectName(QString());
        running->stop();
    }
}

void animateSpring(QObject* owner, const char* key, Spring spring, const QVariant& from,
                   const QVariant& to, const std::function<void(const QVariant&)>& apply) {
    stopSpring(owner, key);
    if (!motionOn) {
        apply(to);
        return;
    }
    auto* animation = new SpringAnimation(spring, owner);
    animation->setObjectName(springName(key));
    animation->setStartValue(from);
    animation->setEndValue(to);
    QObject::connect(animation, &QVariantAnimation::valueChanged, owner,
                     [apply](const QVariant& value) { apply(value); });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
    // The first frame is drawn before the animation's first step: it shows the start.
    apply(from);
}

}  // namespace velmora
