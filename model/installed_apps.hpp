#pragma once

#include <QObject>
#include <QString>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/app_trash.hpp"
#include "catalogue/installed_app.hpp"
#include "engine/system/bookmark_store.hpp"
#include "model/app_model_types.hpp"
#include "model/model_environment.hpp"
#include "model/task_scheduler.hpp"

namespace velmora {

// The application model's installed applications, for the uninstaller: the list, its loading
// state, the selected application, the startup disk held for the listing and the banner after
// an uninstall. `AppModel` owns one and passes its signals on under the same names. Main thread
// only.
//
// `apps` announces every write; the others only a change.
class InstalledApps : public QObject {
    Q_OBJECT

  public:
    using Apps = std::vector<InstalledApp>;
    using AppsState = AppModelTypes::AppsState;
    using OptionalPath = std::optional<std::string>;  // a path as raw bytes
    using OptionalText = std::optional<QString>;

    // `environment`, `scheduler` and `bookmarks` (which resolves the startup disk) must outlive
    // the list.
    InstalledApps(const ModelEnvironment& environment, TaskScheduler& scheduler,
                  BookmarkStore& bookmarks, QObject* parent = nullptr);

    const Apps& apps() const { return apps_; }
    AppsState appsState() const { return appsState_; }
    // The chosen application's bundle path; the user's choice, so any path may be chosen.
    const OptionalPath& selectedAppID() const { return selectedAppID_; }
    void setSelectedAppID(OptionalPath value);
    const OptionalPath& startupAccess() const { return startupAccess_; }
    // The banner after an uninstall; nothing once the user closed it.
    const OptionalText& lastUninstall() const { return lastUninstall_; }
    void closeLastUninstall() { setLastUninstall(std::nullopt); }

    // Every application's size and its leftovers', a leftover shared by several counted once,
    // for the first of them.
    std::int64_t totalSize() const;

    // Lists the installed applications in the background, first holding the startup disk when
    // nothing is held; ignored while a load runs. The selection stays on its application while
    // that is listed, else moves to the first one.
    void load();
    // Selects the bundle at `path` (links resolved) and loads the list when it never was.
    void show(const std::string& path);
    // An uninstall ended: an application still there keeps what did not move of its leftovers;
    // one that is gone leaves the list, the selection moves to the first one when it was
    // selected, and the banner says what came back.
    void uninstalled(const InstalledApp& app, const AppCatalog::Outcome& outcome);

  signals:
    void appsChanged();
    void appsStateChanged();
    void selectedAppIDChanged();
    void startupAccessChanged();
    void lastUninstallChanged();

  private:
    // Tests put a listing in place without running one.
    friend struct ModelStates;

    void setApps(Apps value);
    void setAppsState(AppsState value);
    void setStartupAccess(OptionalPath value);
    void setLastUninstall(OptionalText value);

    const ModelEnvironment& env_;
    TaskScheduler& scheduler_;
    BookmarkStore& bookmarks_;
    Apps apps_;
    AppsState appsState_ = AppsState::notLoaded;
    OptionalPath selectedAppID_;
    OptionalPath startupAccess_;
    OptionalText lastUninstall_;
};

}  // namespace velmora
