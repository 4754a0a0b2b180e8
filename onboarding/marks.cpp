#include "onboarding/marks.hpp"

#include <QImage>
#include <QPainter>
#include <QRadialGradient>

#include <algorithm>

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

void SolarSystemHero::setRadialFade(double solidRadius, double clearRadius) {
    fade_ = std::make_pair(solidRadius, clearRadius);
    update();
}

void SolarSystemHero::paintEvent(QPaintEvent*) {
    const HeroScene scene = heroScene(width(), height(), frameTime());
    QPainter painter(this);
    if (!fade_ || fade_->second <= 0) {
        paintSolarSystem(painter, scene);
        return;
    }
    const qreal ratio = devicePixelRatioF();
    QImage layer(size() * ratio, QImage::Format_ARGB32_Premultiplied);
    layer.setDevicePixelRatio(ratio);
    layer.fill(Qt::transparent);
    {
        QPainter layerPainter(&layer);
        paintSolarSystem(layerPainter, scene);
        QRadialGradient mask(QPointF(width() / 2.0, height() / 2.0), fade_->second);
        mask.setColorAt(std::clamp(fade_->first / fade_->second, 0.0, 1.0), Qt::black);
        mask.setColorAt(1, Qt::transparent);
        layerPainter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        layerPainter.fillRect(QRectF(0, 0, width(), height()), mask);
    }
    painter.drawImage(QPointF(0, 0), layer);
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
