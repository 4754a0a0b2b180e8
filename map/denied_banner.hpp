#pragma once

#include "kit/surface_style.hpp"

class QLabel;
class QPushButton;

namespace velmora {

class MapActions;

// Below the map: how many folders the scan could not read, and "Set Up Access…", which opens
// the permission assistant.
class DeniedBanner : public GlassSurface {
  public:
    // `own`: how many of the `count` folders belong to the user (`deniedBannerText`).
    DeniedBanner(MapActions& actions, std::int64_t count, std::int64_t own,
                 QWidget* parent = nullptr);

    void setCount(std::int64_t count, std::int64_t own);
    QString text() const;
    QPushButton* button() const { return button_; }

  private:
    QLabel* text_;
    QPushButton* button_;
};

}  // namespace velmora
