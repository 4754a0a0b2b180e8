#pragma once

#include <QColor>
#include <QString>

#include <string>

#include "kit/surface_style.hpp"

namespace velmora {

class ClampedText;

// The header card at the top of a tool screen: the screen's tile, its title and a subtitle of at
// most three lines and 560 points, and an optional trailing widget (a total, a button, a date).
class ScreenHeader : public Card {
  public:
    static constexpr int subtitleLines = 3;
    static constexpr int subtitleWidth = 560;

    // `trailing` may be null; the header then ends with its spacer.
    ScreenHeader(std::string symbol, QColor tint, const QString& title, const QString& subtitle,
                 QWidget* trailing = nullptr, QWidget* parent = nullptr);

    const ClampedText& subtitle() const { return *subtitle_; }
    void setSubtitle(const QString& subtitle);

  private:
    ClampedText* subtitle_;
};

}  // namespace velmora
