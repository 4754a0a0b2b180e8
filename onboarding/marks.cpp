#include "onboarding/marks.hpp"

#include <QImage>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

#include <chrono>

#include "kit/clear_image.hpp"
#include "onboarding/mark_painters.hpp"
#include "onboarding/orbit_mark_scene.hpp"
#include "onboarding/pixel_blend.hpp"
#include "onboarding/solar_system_scene.hpp"

namespace velmora {
namespace {

constexpr int frameMilliseconds = 1000 / 30 + 1;  // at most 30 frames a second

// A planet's globe is drawn again when it has turned a further 2 degrees: its shading changes
// too slowly to see in between, and its globe's gradients are most of a frame's cost.
constexpr double globeStep = 2 * std::numbers::pi / 180;

long long globeTurn(double angle) {
    return std::llround(angle / globeStep);
}

// How far a globe's sprite reaches from its centre, in points: the body and its halo.
double globeReach(double radius) {
    return std::ceil(1.35 * radius + 2);
}

int globeSide(double radius, qreal ratio) {
    return static_cast<int>(std::ceil(2 * globeReach(radius) * ratio));
}

// Where a square sprite of `side` device pixels centred on `centre` lands: on whole device pixels.
QPoint spriteOrigin(ScenePoint centre, int side, qreal ratio) {
    return {static_cast<int>(std::lround(centre.x * ratio - side / 2.0)),
            static_cast<int>(std::lround(centre.y * ratio - side / 2.0))};
}

// Where a body was and where it is, as few rectangles as will do: a body moves a pixel or so a
// frame, and the two squares overlapping cut a region into slivers that each cost the window
// system a transfer of their own.
QRegion wasAndIs(const QRect& was, const QRect& is) {
    return was.intersects(is) ? QRegion(was.united(is)) : QRegion(was) + is;
}

// One thing a frame lays over the stars: a globe's sprite, its corner at `reach`'s, or a moon.
struct FramePiece {
    QRect reach;
    const QImage* sprite = nullptr;
    std::optional<HeroBodyPixels> moon;

    void layOver(QImage& frame, const QRect& within) const {
        if (!reach.intersects(within)) {
            return;
        }
        if (sprite != nullptr) {
            blendOver(frame, *sprite, reach.topLeft(), within);
        } else if (moon) {
            moon->blend(frame, within);
        }
    }
};

}  // namespace

OrbitMark::OrbitMark(bool animated, QWidget* parent, Clock clock)
    : QWidget(parent),
      animated_(animated),
      clock_(clock ? std::move(clock) : systemClock()),
      ticker_(*this, frameMilliseconds, [this] { update(); }) {
    setAttribute(Qt::WA_TranslucentBackground);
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
        ticker_.start();
    }
}

void OrbitMark::hideEvent(QHideEvent* event) {
    ticker_.stop();
    QWidget::hideEvent(event);
}

SolarSystemHero::SolarSystemHero(bool animated, std::optional<double> frozenTime, QWidget* parent,
                                 Clock clock)
    : QWidget(parent),
      animated_(animated),
      frozenTime_(frozenTime),
      clock_(clock ? std::move(clock) : systemClock()),
      ticker_(*this, frameMilliseconds, [this] { nextFrame(); }) {
    setAttribute(Qt::WA_TranslucentBackground);
    stillTime_ = secondsSinceReferenceDate(clock_());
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

void SolarSystemHero::paintEvent(QPaintEvent* event) {
    // A frame's repaint shows the moment its repainted area was worked out for, so a planet never
    // reaches past it; any other repaint shows the moment it happens.
    const HeroScene scene = frameScene_ && frameSceneSize_ == size()
                                ? std::move(*frameScene_)
                                : heroScene(width(), height(), frameTime());
    frameScene_.reset();
    QPainter painter(this);
    if (!fade_ || fade_->second <= 0) {
        paintSolarSystem(painter, scene);
        return;
    }
    const qreal ratio = devicePixelRatioF();
    ensurePictures(scene, ratio);
    // The frame is put together, and faded pixel by pixel, only where it is repainted; elsewhere
    // it may still hold an older frame.
    QRegion dirty;
    for (const QRect& r : event->region()) {
        dirty += QRectF(QPointF(r.topLeft()) * ratio, QSizeF(r.size()) * ratio).toAlignedRect();
    }
    // What lies over the stars, each body made ready once for all the repainted rectangles.
    const auto pieces = [&](const std::vector<HeroPlacedPlanet>& group) {
        std::vector<FramePiece> made;
        for (const HeroPlacedPlanet& placed : group) {
            if (!placed.drawn) {
                continue;
            }
            const QImage& globe = globeSprite(placed.index, placed.angle, ratio);
            made.push_back(
                {QRect(spriteOrigin(placed.body.centre, globe.width(), ratio), globe.size()),
                 &globe, std::nullopt});
            for (const HeroBody& moon : placed.moons) {
                HeroBodyPixels pixels(moon, ratio);
                made.push_back({pixels.reach(), nullptr, pixels});
            }
        }
        return made;
    };
    const std::vector<FramePiece> behind = pieces(scene.behind);
    const std::vector<FramePiece> front = pieces(scene.front);
    // Each repainted rectangle is put together on its own, and only what reaches it is laid over
    // it: most frames repaint a few small squares, not the whole picture.
    const auto layOver = [&](const std::vector<FramePiece>& group, const QRect& r) {
        for (const FramePiece& piece : group) {
            piece.layOver(frame_, r);
        }
    };
    for (const QRect& r : dirty) {
        if (std::ranges::any_of(behind,
                                [&](const FramePiece& p) { return p.reach.intersects(r); })) {
            copyPixels(frame_, still_, r);
            layOver(behind, r);
            blendOver(frame_, sun_, sunOrigin_, r);
        } else {
            copyPixels(frame_, stillWithSun_, r);
        }
        layOver(front, r);
        applyMask(frame_, mask_, r);
    }
    // One rectangle at a time: the painter hands a drawing clipped to a region of many rows to
    // its thread pool, whose wake-ups thirty times a second cost more than the copy itself.
    for (const QRect& r : event->region()) {
        painter.save();
        painter.setClipRect(r);
        painter.drawImage(QPointF(0, 0), frame_);
        painter.restore();
    }
}

void SolarSystemHero::ensurePictures(const HeroScene& scene, qreal ratio) {
    const QSize pixels = size() * ratio;
    if (!still_.isNull() && still_.size() == pixels && still_.devicePixelRatio() == ratio) {
        return;
    }
    // What stands still is drawn once per size: the stars and the orbits, the sun, and the fade.
    still_ = clearImage(pixels, ratio);
    {
        QPainter layer(&still_);
        paintHeroStill(layer, scene);
    }
    // The sun's square only, from a whole device pixel: its glow reaches 2.4 radii.
    const double reach = 2.4 * scene.sunRadius + 1;
    sunOrigin_ = QPoint(static_cast<int>(std::floor((scene.centre.x - reach) * ratio)),
                        static_cast<int>(std::floor((scene.centre.y - reach) * ratio)));
    sun_ = clearImage(QSize(1, 1) * static_cast<int>(std::ceil(2 * reach * ratio)) + QSize(1, 1),
                      ratio);
    {
        QPainter layer(&sun_);
        layer.translate(-QPointF(sunOrigin_) / ratio);
        paintHeroSun(layer, scene);
    }
    stillWithSun_ = still_.copy();
    blendOver(stillWithSun_, sun_, sunOrigin_, stillWithSun_.rect());
    // The fade as the alpha of every pixel, from the pixel centre's distance in points.
    mask_ = QImage(pixels, QImage::Format_Alpha8);
    for (int y = 0; y < mask_.height(); ++y) {
        uchar* line = mask_.scanLine(y);
        const double dy = (y + 0.5) / ratio - scene.centre.y;
        for (int x = 0; x < mask_.width(); ++x) {
            const double dx = (x + 0.5) / ratio - scene.centre.x;
            line[x] = static_cast<uchar>(std::lround(
                255 * heroFadeOpacity(std::hypot(dx, dy), fade_->first, fade_->second)));
        }
    }
    frame_ = clearImage(pixels, ratio);
}

const QImage& SolarSystemHero::globeSprite(int index, double angle, qreal ratio) {
    const long long key = globeTurn(angle);
    Globe& globe = globes_[static_cast<std::size_t>(index)];
    if (globe.key == key && !globe.image.isNull() && globe.image.devicePixelRatio() == ratio &&
        globe.canvas == size()) {
        return globe.image;
    }
    const HeroScene scene = heroScene(
        width(), height(), heroMomentAtAngle(index, static_cast<double>(key) * globeStep));
    for (const auto* group : {&scene.behind, &scene.front}) {
        for (const HeroPlacedPlanet& placed : *group) {
            if (placed.index != index) {
                continue;
            }
            const double half = globeReach(placed.body.radius);
            globe.image = clearImage(QSize(1, 1) * globeSide(placed.body.radius, ratio), ratio);
            const QPointF offset(half - placed.body.centre.x, half - placed.body.centre.y);
            blendHeroBody(globe.image, placed.body, offset);
            if (!placed.bands.empty()) {
                QPainter painter(&globe.image);
                painter.translate(offset);
                paintHeroBands(painter, placed);
            }
        }
    }
    globe.key = key;
    globe.canvas = size();
    return globe.image;
}

std::vector<SolarSystemHero::ShownBody> SolarSystemHero::shownBodies(const HeroPlacedPlanet& placed,
                                                                     bool front, int rank,
                                                                     qreal ratio) {
    std::vector<ShownBody> bodies;
    if (!placed.drawn) {
        return bodies;
    }
    // As the frame places it: the globe's sprite on whole device pixels, turned in steps.
    const QImage& globe = globeSprite(placed.index, placed.angle, ratio);
    const QPoint at = spriteOrigin(placed.body.centre, globe.width(), ratio);
    const auto points = [ratio](const QRect& pixels) {
        return QRectF(QPointF(pixels.topLeft()) / ratio, QSizeF(pixels.size()) / ratio)
            .toAlignedRect();
    };
    bodies.push_back({{front, rank, at, globeTurn(placed.angle), globe.size()},
                      points(QRect(at, globe.size()))});
    for (const HeroBody& moon : placed.moons) {
        const QPoint half(static_cast<int>(std::lround(moon.centre.x * ratio * 2)),
                          static_cast<int>(std::lround(moon.centre.y * ratio * 2)));
        bodies.push_back(
            {{front, rank, half, 0, QSize()}, points(HeroBodyPixels(moon, ratio).reach())});
    }
    return bodies;
}

QRegion SolarSystemHero::nextFrame() {
    // Only the planets move: repaint where a body's look changed, where it was and where it is.
    HeroScene scene = heroScene(width(), height(), frameTime());
    const qreal ratio = devicePixelRatioF();
    QRegion moving;
    int rank = 0;
    for (const auto* group : {&scene.behind, &scene.front}) {
        for (const HeroPlacedPlanet& placed : *group) {
            const auto index = static_cast<std::size_t>(placed.index);
            if (!fade_) {
                const SceneRect r = heroPlanetBounds(placed);
                const QRect bounds = QRectF(r.x, r.y, r.width, r.height).toAlignedRect();
                moving += bounds;
                moving += lastBounds_[index];
                lastBounds_[index] = bounds;
                continue;
            }
            std::vector<ShownBody> now = shownBodies(placed, group == &scene.front, rank++, ratio);
            std::vector<ShownBody>& last = shown_[index];
            if (now.size() != last.size()) {
                for (const ShownBody& body : last) {
                    moving += body.area;
                }
                for (const ShownBody& body : now) {
                    moving += body.area;
                }
                last = std::move(now);
                continue;
            }
            for (std::size_t i = 0; i < now.size(); ++i) {
                if (now[i].look != last[i].look) {
                    moving += wasAndIs(last[i].area, now[i].area);
                    last[i] = now[i];
                }
            }
        }
    }
    if (!moving.isEmpty()) {
        update(moving);
        frameScene_ = std::move(scene);
        frameSceneSize_ = size();
    }
    return moving;
}

void SolarSystemHero::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (animated_ && !frozenTime_) {
        ticker_.start();
    }
}

void SolarSystemHero::hideEvent(QHideEvent* event) {
    ticker_.stop();
    QWidget::hideEvent(event);
}

}  // namespace velmora
