#include "onboarding/marks.hpp"

#include <QImage>
#include <QPainter>
#include <QRadialGradient>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <numbers>

#include <chrono>

#include "kit/clear_image.hpp"
#include "onboarding/mark_painters.hpp"
#include "onboarding/orbit_mark_scene.hpp"
#include "onboarding/solar_system_scene.hpp"

namespace velmora {
namespace {

constexpr int frameMilliseconds = 1000 / 30 + 1;  // at most 30 frames a second
// The picture's bodies move under 2 points a frame at 24 frames a second, smooth enough for
// their pace, and every frame saved is processor time a picture at rest should not take.
constexpr int heroFrameMilliseconds = 1000 / 24 + 1;

}  // namespace

OrbitMark::OrbitMark(bool animated, QWidget* parent, Clock clock)
    : QWidget(parent), animated_(animated), clock_(clock ? std::move(clock) : systemClock()) {
    setAttribute(Qt::WA_TranslucentBackground);
    frameTimer_.setInterval(frameMilliseconds);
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
    frameTimer_.setInterval(heroFrameMilliseconds);
    connect(&frameTimer_, &QTimer::timeout, this, &SolarSystemHero::nextFrame);
}

double SolarSystemHero::frameTime() const {
    if (frozenTime_) {
        return *frozenTime_;
    }
    return animated_ ? secondsSinceReferenceDate(clock_()) : stillTime_;
}

void SolarSystemHero::setRadialFade(double solidRadius, double clearRadius) {
    fade_ = std::make_pair(solidRadius, clearRadius);
    still_ = QImage();
    update();
}

void SolarSystemHero::paintEvent(QPaintEvent*) {
    const HeroScene scene = heroScene(width(), height(), frameTime());
    QPainter painter(this);
    if (!fade_ || fade_->second <= 0) {
        paintSolarSystem(painter, scene);
        return;
    }
    // The stars, the orbits and the sun stand still: they are drawn once per size, the stars
    // and orbits already faded. Each planet is faded as a whole by its distance from the centre.
    const qreal ratio = devicePixelRatioF();
    if (still_.size() != size() * ratio || still_.devicePixelRatio() != ratio) {
        still_ = clearImage(size() * ratio, ratio);
        QPainter layer(&still_);
        paintHeroStill(layer, scene);
        QRadialGradient mask(QPointF(width() / 2.0, height() / 2.0), fade_->second);
        mask.setColorAt(std::clamp(fade_->first / fade_->second, 0.0, 1.0), Qt::black);
        mask.setColorAt(1, Qt::transparent);
        layer.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        layer.fillRect(QRectF(0, 0, width(), height()), mask);
        // The sun's square only: its glow reaches 2.4 radii.
        const double reach = std::ceil(2.4 * scene.sunRadius + 1);
        sunOrigin_ = QPointF(scene.centre.x - reach, scene.centre.y - reach);
        sun_ = clearImage(QSize(1, 1) * static_cast<int>(std::ceil(2 * reach * ratio)), ratio);
        QPainter sunLayer(&sun_);
        sunLayer.translate(-sunOrigin_);
        paintHeroSun(sunLayer, scene);
    }
    painter.drawImage(QPointF(0, 0), still_);
    const auto planet = [&](const HeroPlacedPlanet& placed) {
        if (!placed.drawn) {
            return;
        }
        const double distance = std::hypot(placed.body.centre.x - scene.centre.x,
                                           placed.body.centre.y - scene.centre.y);
        painter.setOpacity(heroFadeOpacity(distance, fade_->first, fade_->second));
        const QImage& globe = globeSprite(placed.index, placed.angle, ratio);
        const QSizeF side = QSizeF(globe.size()) / ratio;
        painter.drawImage(QPointF(placed.body.centre.x - side.width() / 2,
                                  placed.body.centre.y - side.height() / 2),
                          globe);
        for (const HeroBody& moon : placed.moons) {
            paintHeroBody(painter, moon);
        }
    };
    for (const HeroPlacedPlanet& placed : scene.behind) {
        planet(placed);
    }
    painter.setOpacity(1);
    painter.drawImage(sunOrigin_, sun_);
    for (const HeroPlacedPlanet& placed : scene.front) {
        planet(placed);
    }
}

const QImage& SolarSystemHero::globeSprite(int index, double angle, qreal ratio) {
    // Redrawn when the planet has turned a further 2 degrees: its shading changes too slowly to
    // see in between, and its globe's gradients are most of a frame's cost.
    constexpr double step = 2 * std::numbers::pi / 180;
    const auto key = static_cast<long long>(std::llround(angle / step));
    Globe& globe = globes_[static_cast<std::size_t>(index)];
    if (globe.key == key && !globe.image.isNull() && globe.image.devicePixelRatio() == ratio &&
        globe.canvas == size()) {
        return globe.image;
    }
    const HeroScene scene =
        heroScene(width(), height(), heroMomentAtAngle(index, static_cast<double>(key) * step));
    for (const auto* group : {&scene.behind, &scene.front}) {
        for (const HeroPlacedPlanet& placed : *group) {
            if (placed.index != index) {
                continue;
            }
            HeroPlacedPlanet bare = placed;
            bare.moons.clear();
            const double half = std::ceil(1.35 * bare.body.radius + 2);
            globe.image =
                clearImage(QSize(1, 1) * static_cast<int>(std::ceil(2 * half * ratio)), ratio);
            QPainter painter(&globe.image);
            painter.translate(half - bare.body.centre.x, half - bare.body.centre.y);
            paintHeroPlanet(painter, bare);
        }
    }
    globe.key = key;
    globe.canvas = size();
    return globe.image;
}

void SolarSystemHero::nextFrame() {
    // A minimised window is not exposed: nothing would be seen.
    if (const QWindow* shown = window()->windowHandle(); shown == nullptr || !shown->isExposed()) {
        return;
    }
    // Only the planets move: repaint where they were and where they are now.
    const HeroScene scene = heroScene(width(), height(), frameTime());
    QRegion moving;
    for (const auto* group : {&scene.behind, &scene.front}) {
        for (const HeroPlacedPlanet& placed : *group) {
            const SceneRect r = heroPlanetBounds(placed);
            moving += QRectF(r.x, r.y, r.width, r.height).toAlignedRect();
        }
    }
    update(moving + lastMoving_);
    lastMoving_ = moving;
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
