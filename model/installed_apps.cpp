/*
 * Keeps the application list, its loading state, the selection and the uninstall banner in step. A
 * load measures in the background and posts its result back, where the list, the state and the
 * selection are set in that order. An uninstall edits the list directly instead of loading it
 * again. Changes go through the setters, which emit the signals.
 */
#include "model/installed_apps.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <set>
#include <string_view>
#include <unordered_set>

#include "catalogue/app_listing.hpp"
#include "catalogue/flatpak_app.hpp"
#include "model/store_on_change.hpp"
#include "model/uninstall_report.hpp"
#include "platform/file_path.hpp"
#include "platform/saturating_math.hpp"

namespace velmora {

using detail::storeOnChange;

InstalledApps::InstalledApps(const ModelEnvironment& environment, TaskScheduler& scheduler,
                             BookmarkStore& bookmarks, QObject* parent)
    : QObject(parent), env_(environment), scheduler_(scheduler), bookmarks_(bookmarks) {}

void InstalledApps::setApps(Apps value) {
    apps_ = std::move(value);
    emit appsChanged();
}
void InstalledApps::setAppsState(AppsState value) {
    if (storeOnChange(appsState_, value)) {
        emit appsStateChanged();
    }
}
void InstalledApps::setSelectedAppID(OptionalPath value) {
    if (storeOnChange(selectedAppID_, std::move(value))) {
        emit selectedAppIDChanged();
    }
}
void InstalledApps::setStartupAccess(OptionalPath value) {
    if (storeOnChange(startupAccess_, std::move(value))) {
        emit startupAccessChanged();
    }
}
void InstalledApps::setLastUninstall(OptionalText value) {
    if (storeOnChange(lastUninstall_, std::move(value))) {
        emit lastUninstallChanged();
    }
}

// The set holds views into the leftovers' own paths, which stay valid because apps_ does not
// change during the loop. Two applications of 10 and 20 that share a leftover of 5 total 35, not
// 40.
std::int64_t InstalledApps::totalSize() const {
    std::int64_t total = 0;
    std::set<std::string_view> counted;
    for (const auto& app : apps_) {
        total = saturatingAdd(total, app.size);
        for (const auto& leftover : app.leftovers) {
            if (counted.insert(leftover.url).second) {
                total = saturatingAdd(total, leftover.size);
            }
        }
    }
    return total;
}

void InstalledApps::load() {
    if (appsState_ == AppsState::loading) {
        return;
    }
    if (!startupAccess_) {
        // Linux grants access to whatever resolves: holding the startup disk cannot fail.
        if (std::optional<std::string> startup = bookmarks_.resolve("/")) {
            setStartupAccess(std::move(startup));
        }
    }
    setAppsState(AppsState::loading);
    // The catalogue is copied into the work, so the background part reads no member. Without one
    // the list comes back empty and still counts as loaded.
    scheduler_.inBackground(
        [this, post = scheduler_.poster(), catalogue = env_.catalogue]() mutable {
            // Every bundle and leftover is measured: nothing is taken from the scanned tree.
            Apps apps = catalogue ? AppCatalog::installedApps(*catalogue, {}) : Apps{};
            post([this, apps = std::move(apps)]() mutable {
                setApps(std::move(apps));
                setAppsState(AppsState::loaded);
                // Comes after setApps because the selection is matched against the new list. It is
                // read only now, so a choice made during the load counts.
                setSelectedAppID(keptSelection(apps_, selectedAppID_));
            });
        });
}

void InstalledApps::show(const std::string& path) {
    // A path that does not resolve is selected as given. If a load is already running, its end
    // settles this selection.
    setSelectedAppID(resolvedPath(path).value_or(path));
    if (appsState_ == AppsState::notLoaded) {
        load();
    }
}

void InstalledApps::uninstalled(const InstalledApp& app, const AppCatalog::Outcome& outcome) {
    struct stat bundle {};
    // A Flatpak is gone once its deployment is: flatpak may leave its emptied folder behind.
    const bool stillThere = app.isFlatpak() ? AppCatalog::flatpakDeployment(app.url).has_value()
                                            : ::stat(app.url.c_str(), &bundle) == 0;
    if (stillThere) {
        const auto listed = std::find_if(apps_.begin(), apps_.end(),
                                         [&](const InstalledApp& a) { return a.url == app.url; });
        if (listed != apps_.end()) {
            // The change is made on a copy, at the same index, so appsChanged goes out once the
            // entry is complete. With leftovers A and B and only A moved, B stays; the selection
            // and the banner are left as they were.
            const std::unordered_set<std::string> moved(outcome.moved.begin(), outcome.moved.end());
            Apps apps = apps_;
            std::erase_if(apps[static_cast<std::size_t>(listed - apps_.begin())].leftovers,
                          [&](const Leftover& leftover) { return moved.contains(leftover.url); });
            setApps(std::move(apps));
        }
        return;
    }
    Apps apps = apps_;
    std::erase_if(apps, [&](const InstalledApp& a) { return a.url == app.url; });
    setApps(std::move(apps));
    // Done after the list shrank, so the first entry is one that remains; an empty list clears the
    // selection.
    if (selectedAppID_ == app.url) {
        setSelectedAppID(apps_.empty() ? std::nullopt : std::optional(apps_.front().url));
    }
    // The first case that holds picks the message, so an application already gone is reported as
    // such even when it is a Flatpak. When none holds, the earlier banner stays.
    if (outcome.appAlreadyGone) {
        setLastUninstall(
            QString::fromStdString(alreadyGoneMessage(app.name, outcome.freed, outcome.erased)));
    } else if (app.isFlatpak() || outcome.appDeleted) {
        setLastUninstall(QString::fromStdString(
            uninstalledOutrightMessage(app.name, app.size, outcome.freed, outcome.erased)));
    } else if (std::find(outcome.moved.begin(), outcome.moved.end(), app.url) !=
               outcome.moved.end()) {
        setLastUninstall(
            QString::fromStdString(uninstallMessage(app.name, outcome.freed, outcome.erased)));
    }
}

}  // namespace velmora
