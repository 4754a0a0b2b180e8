#pragma once

#include <QObject>
#include <QString>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/installed_app.hpp"
#include "model/app_model_types.hpp"

namespace velmora {

// What the apps screen reads and asks of the application: the installed applications with their
// state, the chosen one, the last uninstall's message, and whether a scan is shown. The screen
// sees only this; `ModelAppsHost` (model_apps_host.hpp) answers it with the application model.
// The signals follow the model's of the same names. Main thread only.
class AppsHost : public QObject {
    Q_OBJECT

  public:
    using QObject::QObject;

    virtual const std::vector<InstalledApp>& apps() const = 0;
    virtual AppModelTypes::AppsState appsState() const = 0;
    // Every application's size and its leftovers', a leftover shared by several counted once.
    virtual std::int64_t appsTotalSize() const = 0;
    // Lists the installed applications in the background; ignored while a listing runs.
    virtual void loadApps() = 0;
    // The chosen application's bundle path.
    virtual const std::optional<std::string>& selectedAppID() const = 0;
    virtual void setSelectedAppID(std::optional<std::string> path) = 0;
    // The message after an uninstall; nothing once closed.
    virtual const std::optional<QString>& lastUninstall() const = 0;
    virtual void setLastUninstall(std::optional<QString> message) = 0;
    // The scan phase: the screen offers a way back to the scan only before one.
    virtual AppModelTypes::Phase phase() const = 0;
    // Leaves for the overview.
    virtual void showOverview() = 0;

  signals:
    void appsChanged();
    void appsStateChanged();
    void selectedAppIDChanged();
    void lastUninstallChanged();
    void phaseChanged();
};

}  // namespace velmora
