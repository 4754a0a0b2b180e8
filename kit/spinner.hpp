#pragma once

#include <QWidget>

#include <optional>

#include "kit/frame_ticker.hpp"
#include "platform/clock.hpp"

namespace velmora {

// A small spinning arc for work of unknown length: a short arc over a faint full ring, its line an
// eighth of the side, one turn a second read from `clock`. It turns only while shown and while
// animations are on; otherwise it stands still at the top.
class Spinner : public QWidget {
  public:
    Spinner(int side, Clock clock = systemClock(), QWidget* parent = nullptr);
    QSize sizeHint() const override { return {side_, side_}; }

    // How far the arc has turned, in degrees clockwise from the top (0 to under 360), `elapsed`
    // after it started.
    static double turnDegrees(Date::duration elapsed);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    int side_;
    Clock clock_;
    std::optional<Date> started_;
    FrameTicker ticker_;
};

}  // namespace velmora
