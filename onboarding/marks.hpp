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
    // The frame the ticker asks for: works out the picture at `frameTime()` and asks for a repaint
    // of what changed since the last frame, which it returns (empty when nothing moved).
    QRegion nextFrame();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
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
    // With a fade, per size: the stars and the orbits, the same with the sun laid over them, the
    // sun's square (its top-left corner in device pixels), the fade's strength per pixel, and the
    // frame being put together.
    QImage still_;
    QImage stillWithSun_;
    QImage sun_;
    QPoint sunOrigin_;
    QImage mask_;
    QImage frame_;
    // What a frame shows of one body (a planet's globe or one of its moons), and the points it
    // covers: a body whose look has not changed since it was last repainted is not repainted (a
    // globe lands on whole device pixels and turns in steps, so at the planets' pace many frames
    // change nothing of it; a moon counts as moved once it has gone half a device pixel, as the
    // orbit's moons do, which an edge drawn smooth shows as steady motion). Each body is repainted
    // on its own: a planet's moons circle far around it, and a box around both would repaint
    // mostly empty sky.
    struct BodyLook {
        bool front = false;
        int rank = 0;  // its planet's place in the drawing order
        QPoint at;     // a globe's sprite corner in device pixels, a moon's centre in half ones
        long long turn = 0;  // a globe's step of turn
        QSize size;          // a globe's sprite
        bool operator==(const BodyLook&) const = default;
    };
    struct ShownBody {
        BodyLook look;
        QRect area;
    };
    // Per planet: its globe, then its moons, as last repainted; without a fade, the square the
    // planet and its moons covered.
    std::array<std::vector<ShownBody>, heroPlanetCount> shown_;
    std::array<QRect, heroPlanetCount> lastBounds_;
    std::vector<ShownBody> shownBodies(const HeroPlacedPlanet& placed, bool front, int rank,
                                       qreal ratio);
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
