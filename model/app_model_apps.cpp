// AppModel: the installed applications and the end of an uninstall.
#include <sys/stat.h>

#include <algorithm>
#include <unordered_set>

#include "catalogue/app_listing.hpp"
#include "catalogue/flatpak_app.hpp"
#include "model/app_model.hpp"
#include "model/uninstall_report.hpp"
#include "platform/file_path.hpp"

namespace velmora {

void AppModel::loadApps() {
    if (appsState_ == AppsState::loading) {
        return;
    }
    if (!startupAccess_) {
        // Linux grants access to whatever resolves: holding the startup disk cannot fail.
        if (std::optional<std::string> startup = bookmarks().resolve("/")) {
            setStartupAccess(std::move(startup));
        }
    }
    setAppsState(AppsState::loading);
    scheduler_.inBackground(
        [this, post = scheduler_.poster(), catalogue = env_.catalogue]() mutable {
            // Every bundle and leftover is measured: nothing is taken from the scanned tree.
            Apps apps = catalogue ? AppCatalog::installedApps(*catalogue, {}) : Apps{};
            post([this, apps = std::move(apps)]() mutable {
                setApps(std::move(apps));
                setAppsState(AppsState::loaded);
                setSelectedAppID(keptSelection(apps_, selectedAppID_));
            });
        });
}

void AppModel::showApp(const std::string& path) {
    setTool(Tool::apps);
    setSelectedAppID(resolvedPath(path).value_or(path));
    if (appsState_ == AppsState::notLoaded) {
        loadApps();
    }
}

void AppModel::appUninstalled(const InstalledApp& app, const AppCatalog::Outcome& outcome) {
    struct stat bundle {};
    // A Flatpak is gone once its deployment is: flatpak may leave its emptied folder behind.
    const bool stillThere = app.isFlatpak() ? AppCatalog::flatpakDeployment(app.url).has_value()
                                            : ::stat(app.url.c_str(), &bundle) == 0;
    if (stillThere) {
        const auto listed = std::find_if(apps_.begin(), apps_.end(),
                                         [&](const InstalledApp& a) { return a.url == app.url; });
        if (listed != apps_.end()) {
            const std::unordered_set<std::string> moved(outcome.moved.begin(), outcome.moved.end());
            Apps apps = apps_;
            std::erase_if(apps[static_cast<std::size_t>(listed - apps_.begin())].leftovers,
                          [&](const Leftover& leftover) { return moved.contains(leftover.url); });
            setApps(std::move(apps));
        }
    } else {
        Apps apps = apps_;
        std::erase_if(apps, [&](const InstalledApp& a) { return a.url == app.url; });
        setApps(std::move(apps));
        if (selectedAppID_ == app.url) {
            setSelectedAppID(apps_.empty() ? std::nullopt : std::optional(apps_.front().url));
        }
        if (app.isFlatpak() || outcome.appDeleted) {
            setLastUninstall(QString::fromStdString(
                uninstalledOutrightMessage(app.name, app.size, outcome.freed, outcome.erased)));
        } else if (std::find(outcome.moved.begin(), outcome.moved.end(), app.url) !=
                   outcome.moved.end()) {
            setLastUninstall(
                QString::fromStdString(uninstallMessage(app.name, outcome.freed, outcome.erased)));
        }
    }
    std::vector<FileNode*> nodes;
    std::vector<TrashedFile> landed;
    for (std::size_t i = 0; i < outcome.moved.size(); ++i) {
        if (FileNode* node = nodeForURL(outcome.moved[i])) {
            nodes.push_back(node);
            landed.push_back(i < outcome.landed.size() ? outcome.landed[i] : TrashedFile{});
        }
    }
    removeTrashedNodes(std::move(nodes), std::move(landed));
}

}  // namespace velmora
