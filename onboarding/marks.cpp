#include "onboarding/marks.hpp"

#include <QPainter>

#include <chrono>

#include "onboarding/mark_painters.hpp"
#include "onboarding/orbit_mark_scene.hpp"
#include "onboarding/solar_system_scene.hpp"

namespace velmora {
namespace {

constexpr int frameIntervalMs = 1000 / 30 + 1;  // at most 30 frames a second

}  // namespace

OrbitMark::OrbitMark(bool animated, QWidget* parent, Clock clock)
    : QWidget(parent), animated_(animated), clock_(clock ? std::move(clock) : systemClock()) {
    setAttribute(Qt::WA_TranslucentBackground);
    frameTimer_.setInterval(frameIntervalMs);
    connect(&frameTimer_, &QTimer::timeout, this, qOverload<>(&QWidget::update));
}

double OrbitMark::turn() const {
    if (!animated_ || !shownAt_) {
        return 0;
    }
    return orbitMarkTurn(std::chrono::duration<double>(clock_() - *shownAt_).count());
}

void OrbitMark::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintOrbitMark(painter, QRectF(rect()), turn(), palette().color(QPalette::Highlight));
}

void OrbitMark::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (animated_) {
        // The turn starts when the mark first comes on screen and then runs on.
        if (!shownAt_) {
            shownAt_ = clock_();
        }
        frameTimer_.start();
    }
}

void OrbitMark::hideEvent(QHideEvent* event) {
    frameTimer_.stop();
    QWidget::hideEvent(event);
}

SolarSystemHero::SolarSystemHero(bool animated, std::optional<double> frozenTime, QWidget* parent,
                                 Clock clock)
    : QWidget(parent),
      animated_(animated),
      frozenTime_(frozenTime),
      clock_(clock ? std::move(clock) : systemClock()) {
    setAttribute(Qt::WA_TranslucentBackground);
    stillTime_ = secondsSinceReferenceDate(clock_());
    frameTimer_.setInterval(frameIntervalMs);
    connect(&frameTimer_, &QTimer::timeout, this, qOverload<>(&QWidget::update));
}

double SolarSystemHero::frameTime() const {
    if (frozenTime_) {
        return *frozenTime_;
    }
    return animated_ ? secondsSinceReferenceDate(clock_()) : stillTime_;
}

void SolarSystemHero::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintSolarSystem(painter, heroScene(width(), height(), frameTime()));
}

void SolarSystemHero::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (animated_ && !frozenTime_) {
        frameTimer_.start();
    }
}

void SolarSystemHero::hideEvent(QHideEvent* event) {
    frameTimer_.stop();
    QWidget::hideEvent(event);
}

}  // namespace velmora
