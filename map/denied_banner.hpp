#pragma once

#include "kit/surface_style.hpp"

class QLabel;
class QPushButton;

namespace velmora {

class AppModel;

// Below the map: how many folders the scan could not read, and "Set Up Access…", which opens
// the permission assistant.
class DeniedBanner : public GlassSurface {
  public:
    DeniedBanner(AppModel& model, std::int64_t count, QWidget* parent = nullptr);

    void setCount(std::int64_t count);
    QString text() const;
    QPushButton* button() const { return button_; }

  private:
    QLabel* text_;
    QPushButton* button_;
};

}  // namespace velmora
