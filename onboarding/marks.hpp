#pragma once

#include <QImage>
#include <QRegion>
#include <QWidget>

#include <array>
#include <optional>

#include "kit/frame_ticker.hpp"
#include "onboarding/solar_system_scene.hpp"

#include "platform/clock.hpp"

namespace velmora {

// The program's mark as a widget: fills the space it gets with a centred square. With
// `animated` the arcs turn once a minute while the mark is visible.
class OrbitMark : public QWidget {
    Q_OBJECT

  public:
    explicit OrbitMark(bool animated, QWidget* parent = nullptr, Clock clock = {});

    // The share of a turn drawn now: 0 unless animated and shown.
    double turn() const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    bool animated_;
    Clock clock_;
    std::optional<Date> shownAt_;
    FrameTicker ticker_;
};

// The welcome screen's picture of a small solar system. Each frame is drawn from the size and
// the time alone: `frozenTime` (seconds since 1 January 2001) when given, else the clock. While
// animated, not frozen and visible it redraws at most 30 times a second, only where the planets
// move, and not while its window is minimised; otherwise it is still.
class SolarSystemHero : public QWidget {
    Q_OBJECT

  public:
    SolarSystemHero(bool animated, std::optional<double> frozenTime, QWidget* parent = nullptr,
                    Clock clock = {});

    // The moment the next frame shows, in seconds since 1 January 2001.
    double frameTime() const;
    bool isRunning() const { return ticker_.isActive(); }
    // Fades the picture out around its centre: fully visible within `solidRadius`, clear from
    // `clearRadius` on. Without it the picture is drawn whole.
    void setRadialFade(double solidRadius, double clearRadius);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    void nextFrame();
    void ensurePictures(const HeroScene& scene, qreal ratio);

    bool animated_;
    std::optional<double> frozenTime_;
    Clock clock_;
    double stillTime_ = 0;  // the picture's moment while paused
    // The scene of the frame waiting to be painted, at the size it was worked out for.
    std::optional<HeroScene> frameScene_;
    QSize frameSceneSize_;
    std::optional<std::pair<double, double>> fade_;
    FrameTicker ticker_;
    // With a fade, per size: the stars and the orbits, the sun's square (its top-left corner in
    // device pixels), the fade's strength per pixel, and the frame being put together; and where
    // the planets were drawn in the last frame.
    QImage still_;
    QImage sun_;
    QPoint sunOrigin_;
    QImage mask_;
    QImage frame_;
    // What a frame shows of each planet, and where: a planet whose look has not changed since it
    // was last repainted is not repainted (its globe lands on whole device pixels, so at the
    // planets' pace most frames change nothing; a moon counts as moved once it has gone half a
    // device pixel, as the orbit's moons do, which an edge drawn smooth shows as steady motion).
    struct PlanetLook {
        bool drawn = false;
        bool front = false;
        QPoint globe;
        long long turn = 0;
        std::vector<QPoint> moons;  // in half device pixels
        bool operator==(const PlanetLook&) const = default;
    };
    std::array<std::optional<PlanetLook>, heroPlanetCount> looks_;
    std::array<QRect, heroPlanetCount> lastBounds_;
    PlanetLook lookOf(const HeroPlacedPlanet& placed, bool front, qreal ratio) const;
    // Each planet's globe (without its moons) as last drawn, and the 2-degree step it shows.
    struct Globe {
        long long key = 0;
        QSize canvas;
        QImage image;
    };
    std::array<Globe, heroPlanetCount> globes_;
    const QImage& globeSprite(int index, double angle, qreal ratio);
};

}  // namespace velmora
