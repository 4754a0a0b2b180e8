#pragma once

#include "uninstaller/apps_host.hpp"

namespace velmora {

class AppModel;

// The apps screen's binding to the application model: its reads and operations are the model's,
// its signals passed on as they come. The model must outlive it.
class ModelAppsHost final : public AppsHost {
  public:
    explicit ModelAppsHost(AppModel& model, QObject* parent = nullptr);

    const std::vector<InstalledApp>& apps() const override;
    AppModelTypes::AppsState appsState() const override;
    std::int64_t appsTotalSize() const override;
    void loadApps() override;
    const std::optional<std::string>& selectedAppID() const override;
    void setSelectedAppID(std::optional<std::string> path) override;
    const std::optional<QString>& lastUninstall() const override;
    void setLastUninstall(std::optional<QString> message) override;
    AppModelTypes::Phase phase() const override;
    void showOverview() override;

  private:
    AppModel& model_;
};

}  // namespace velmora
