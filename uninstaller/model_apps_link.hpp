#pragma once

#include "uninstaller/apps_screen_link.hpp"

namespace velmora {

class AppModel;

// The apps screen's link to the application model: the scan's phase and the tool. The model
// must outlive it.
class ModelAppsLink final : public AppsScreenLink {
  public:
    explicit ModelAppsLink(AppModel& model, QObject* parent = nullptr);

    bool isBeforeScan() const override;
    void showOverview() override;

  private:
    AppModel& model_;
};

}  // namespace velmora
