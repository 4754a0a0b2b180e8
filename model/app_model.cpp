#include "model/app_model.hpp"

#include <QCoreApplication>
#include <QPointer>
#include <cmath>
#include <numbers>
#include <set>
#include <utility>

#include "engine/system/preference_keys.hpp"
#include "model/locations.hpp"
#include "model/node_tint.hpp"
#include "model/overview_totals.hpp"
#include "model/scan_gate.hpp"
#include "model/store_on_change.hpp"
#include "platform/file_path.hpp"
#include "platform/localized.hpp"
#include "platform/saturating_math.hpp"
#include "platform/standardized_path.hpp"

namespace velmora {

using detail::storeOnChange;

AppModel::AppModel(ModelEnvironment environment, QObject* parent)
    : QObject(parent),
      env_(std::move(environment)),
      places_(env_, this),
      results_(env_, this),
      map_(this),
      tray_(env_, this),
      scheduler_(env_),
      searches_(env_, scheduler_, this),
      apps_(env_, scheduler_, places_.bookmarks(), this) {
    passSignalsOn();
    history_ = std::make_unique<HistoryStore>(env_.historyFile);
    if (history_->awaitsTrim()) {
        // An earlier version's oversized history takes seconds to parse: it is cut once, off the
        // main thread, and the start does not wait for it.
        scheduler_.inBackground([post = scheduler_.poster(), file = env_.historyFile, this] {
            auto trimmed = std::make_shared<std::optional<HistoryStore::Records>>(
                HistoryStore::trimFile(file));
            post([this, trimmed] { history_->adoptTrimmed(std::move(*trimmed)); });
        });
    }
    places_.start();
}

AppModel::~AppModel() {
    // Work still running in the background stops early instead of holding up the quit.
    if (scanProgress_) {
        scanProgress_->cancel();
    }
}

void AppModel::passSignalsOn() {
    connect(&results_, &ScanResults::largestFilesChanged, this, &AppModel::largestFilesChanged);
    connect(&results_, &ScanResults::suggestionsChanged, this, &AppModel::suggestionsChanged);
    connect(&results_, &ScanResults::overviewChanged, this, &AppModel::overviewChanged);
    connect(&results_, &ScanResults::hiddenBytesChanged, this, &AppModel::hiddenBytesChanged);
    connect(&results_, &ScanResults::systemVolumesChanged, this, &AppModel::systemVolumesChanged);
    connect(&results_, &ScanResults::changesChanged, this, &AppModel::changesChanged);
    connect(&results_, &ScanResults::baselineDateChanged, this, &AppModel::baselineDateChanged);
    connect(&results_, &ScanResults::baselineTotalChanged, this, &AppModel::baselineTotalChanged);
    connect(&map_, &MapState::visualizationChanged, this, &AppModel::visualizationChanged);
    connect(&map_, &MapState::colorModeChanged, this, &AppModel::colorModeChanged);
    connect(&map_, &MapState::listModeChanged, this, &AppModel::listModeChanged);
    connect(&map_, &MapState::focusChanged, this, &AppModel::focusChanged);
    connect(&map_, &MapState::hoveredChanged, this, &AppModel::hoveredChanged);
    connect(&map_, &MapState::selectedChanged, this, &AppModel::selectedChanged);
    connect(&map_, &MapState::segmentsChanged, this, &AppModel::segmentsChanged);
    connect(&map_, &MapState::layoutVersionChanged, this, &AppModel::layoutVersionChanged);
    connect(&map_, &MapState::kindFilterChanged, this, &AppModel::kindFilterChanged);
    connect(&places_, &Places::volumesChanged, this, &AppModel::volumesChanged);
    connect(&places_, &Places::recentsChanged, this, &AppModel::recentsChanged);
    connect(&places_, &Places::diskAccessChanged, this, &AppModel::diskAccessChanged);
    connect(&searches_, &TreeSearches::searchTextChanged, this, &AppModel::searchTextChanged);
    connect(&searches_, &TreeSearches::searchResultsChanged, this, &AppModel::searchResultsChanged);
    connect(&searches_, &TreeSearches::searchTaskChanged, this, &AppModel::searchTaskChanged);
    connect(&searches_, &TreeSearches::duplicateStateChanged, this,
            &AppModel::duplicateStateChanged);
    connect(&searches_, &TreeSearches::duplicateGroupsChanged, this,
            &AppModel::duplicateGroupsChanged);
    connect(&searches_, &TreeSearches::duplicateCancelChanged, this,
            &AppModel::duplicateCancelChanged);
    connect(&searches_, &TreeSearches::duplicateTaskChanged, this, &AppModel::duplicateTaskChanged);
    connect(&tray_, &TrayState::trayChanged, this, &AppModel::trayChanged);
    connect(&tray_, &TrayState::protectedItemChanged, this, &AppModel::protectedItemChanged);
    connect(&tray_, &TrayState::lastFreedChanged, this, &AppModel::lastFreedChanged);
    connect(&apps_, &InstalledApps::appsChanged, this, &AppModel::appsChanged);
    connect(&apps_, &InstalledApps::appsStateChanged, this, &AppModel::appsStateChanged);
    connect(&apps_, &InstalledApps::selectedAppIDChanged, this, &AppModel::selectedAppIDChanged);
    connect(&apps_, &InstalledApps::startupAccessChanged, this, &AppModel::startupAccessChanged);
    connect(&apps_, &InstalledApps::lastUninstallChanged, this, &AppModel::lastUninstallChanged);
}

// Setters.

void AppModel::setPhase(Phase value) {
    if (storeOnChange(phase_, value)) {
        emit phaseChanged();
    }
}
void AppModel::setTool(Tool value) {
    if (storeOnChange(tool_, value)) {
        emit toolChanged();
    }
}

void AppModel::setTree(std::shared_ptr<ScanTree> tree) {
    if (tree_ != nullptr && tree != tree_) {
        releaseTreeReferences();
    }
    // The old tree lives until the new root is announced: no view may be left holding its nodes.
    const std::shared_ptr<ScanTree> old = std::exchange(tree_, std::move(tree));
    emit rootChanged();
}

void AppModel::releaseTreeReferences() {
    tray_.setProtectedContents({});
    if (focus() != nullptr) {
        setFocus(nullptr);
    }
    if (hovered() != nullptr) {
        setHovered(nullptr);
    }
    if (selected() != nullptr) {
        setSelected(nullptr);
    }
    if (!tray().empty()) {
        setTray({});
    }
    if (!searchResults().empty()) {
        setSearchResults({});
    }
    if (!largestFiles().empty()) {
        setLargestFiles({});
    }
    if (!suggestions().empty()) {
        setSuggestions({});
    }
    if (!overview().empty()) {
        setOverview({});
    }
    if (!duplicateGroups().empty()) {
        setDuplicateGroups({});
    }
}

void AppModel::setProgress(ProgressState value) {
    progress_ = std::move(value);
    emit progressChanged();
}
void AppModel::setScanDuration(double seconds) {
    // A NaN on either side counts as a change.
    const bool changed = !(scanDuration_ == seconds);
    scanDuration_ = seconds;
    if (changed) {
        emit scanDurationChanged();
    }
}
void AppModel::setDeniedFolders(std::int64_t value, std::int64_t own) {
    const bool ownChanged = storeOnChange(deniedOwnFolders_, own);
    if (storeOnChange(deniedFolders_, value) || ownChanged) {
        emit deniedFoldersChanged();
    }
}
void AppModel::setErrorMessage(OptionalText value) {
    if (storeOnChange(errorMessage_, std::move(value))) {
        emit errorMessageChanged();
    }
}
void AppModel::setShowPermissionAssistant(bool value) {
    if (storeOnChange(showPermissionAssistant_, value)) {
        emit showPermissionAssistantChanged();
    }
}
void AppModel::setPendingScan(OptionalPath value) {
    if (storeOnChange(pendingScan_, std::move(value))) {
        emit pendingScanChanged();
    }
}
void AppModel::setScanProgress(SharedProgress value) {
    scanProgress_ = std::move(value);
    emit scanProgressChanged();
}
void AppModel::setScanTask(OptionalTask value) {
    if (storeOnChange(scanTask_, std::move(value))) {
        emit scanTaskChanged();
    }
}
void AppModel::setAccessedURL(OptionalPath value) {
    if (storeOnChange(accessedURL_, std::move(value))) {
        emit accessedURLChanged();
    }
}

// Computed values.

std::optional<VolumeInfo> AppModel::rootVolume() const {
    if (root() == nullptr) {
        return std::nullopt;
    }
    return places_.volumeHolding(standardizedPath(root()->url()));
}

}  // namespace velmora
