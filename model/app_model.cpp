/*
 * Builds the model from its parts, relays their signals as the model's own and swaps the scanned
 * tree without leaving pointers into the old one. A write goes to the part that holds the value;
 * the part signals, and the connections made in the constructor repeat that signal from the model.
 * Only the tool and the error text are stored and announced here directly. A tree swap has a fixed
 * order: clear what points into the old tree, then hand the new one to the scan state, which holds
 * the tree.
 */
#include "model/app_model.hpp"

#include <utility>

#include "model/store_on_change.hpp"
#include "platform/standardized_path.hpp"

namespace velmora {

using detail::storeOnChange;

// Members are built in the order the header declares them, not the order of this list. `env_` must
// stay ahead of `scheduler_` and the parts that take it, and `places_` ahead of `apps_`, which is
// given its bookmark store.
AppModel::AppModel(ModelEnvironment environment, QObject* parent)
    : QObject(parent),
      env_(std::move(environment)),
      scheduler_(env_),
      places_(env_, this),
      scan_(env_, scheduler_, this),
      results_(env_, this),
      map_(this),
      searches_(env_, scheduler_, this),
      tray_(env_, this),
      apps_(env_, scheduler_, places_.bookmarks(), this) {
    // Connected before `places_` starts, so that nothing it announces from then on misses the
    // relay.
    passSignalsOn();
    places_.start();
}

// Must run once only: a second run would connect every pair again and double each signal. The
// signals carry no value, so a listener reads the new one through the getter.
void AppModel::passSignalsOn() {
    // Direct connections: whoever listens to the model hears a change at the moment the part
    // makes it, in the part's order.
    connect(&scan_, &ScanState::phaseChanged, this, &AppModel::phaseChanged);
    connect(&scan_, &ScanState::rootChanged, this, &AppModel::rootChanged);
    connect(&scan_, &ScanState::progressChanged, this, &AppModel::progressChanged);
    connect(&scan_, &ScanState::scanDurationChanged, this, &AppModel::scanDurationChanged);
    connect(&scan_, &ScanState::deniedFoldersChanged, this, &AppModel::deniedFoldersChanged);
    connect(&scan_, &ScanState::scanProgressChanged, this, &AppModel::scanProgressChanged);
    connect(&scan_, &ScanState::scanTaskChanged, this, &AppModel::scanTaskChanged);
    connect(&scan_, &ScanState::accessedURLChanged, this, &AppModel::accessedURLChanged);
    connect(&scan_, &ScanState::pendingScanChanged, this, &AppModel::pendingScanChanged);
    connect(&scan_, &ScanState::showPermissionAssistantChanged, this,
            &AppModel::showPermissionAssistantChanged);
    connect(&results_, &ScanResults::largestFilesChanged, this, &AppModel::largestFilesChanged);
    connect(&results_, &ScanResults::suggestionsChanged, this, &AppModel::suggestionsChanged);
    connect(&results_, &ScanResults::overviewChanged, this, &AppModel::overviewChanged);
    connect(&results_, &ScanResults::hiddenBytesChanged, this, &AppModel::hiddenBytesChanged);
    connect(&results_, &ScanResults::systemVolumesChanged, this, &AppModel::systemVolumesChanged);
    connect(&results_, &ScanResults::changesChanged, this, &AppModel::changesChanged);
    connect(&results_, &ScanResults::baselineDateChanged, this, &AppModel::baselineDateChanged);
    connect(&results_, &ScanResults::baselineTotalChanged, this, &AppModel::baselineTotalChanged);
    connect(&map_, &MapState::focusChanged, this, &AppModel::focusChanged);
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
    connect(&places_, &Places::volumesChanged, this, &AppModel::volumesChanged);
    connect(&places_, &Places::recentsChanged, this, &AppModel::recentsChanged);
    connect(&places_, &Places::diskAccessChanged, this, &AppModel::diskAccessChanged);
}

void AppModel::setTool(Tool value) {
    if (storeOnChange(tool_, value)) {
        emit toolChanged();
    }
}

void AppModel::setErrorMessage(OptionalText value) {
    // Setting the same text twice in a row signals once; to announce it again, set nullopt in
    // between.
    if (storeOnChange(errorMessage_, std::move(value))) {
        emit errorMessageChanged();
    }
}

void AppModel::setTree(std::shared_ptr<ScanTree> tree) {
    // `this->` is needed because the parameter hides the method. Handing in the current tree again
    // clears nothing, while null in place of a tree does.
    if (this->tree() != nullptr && tree != this->tree()) {
        releaseTreeReferences();
    }
    // Comes last: the comparison above needs `tree` before it is moved from, and the old nodes
    // must outlive the clearing.
    scan_.setTree(std::move(tree));
}

// Listeners run in the middle of this, for example on the focus change while the tray is still
// filled. What they read then is still valid, because the old tree is held until this returns.
void AppModel::releaseTreeReferences() {
    if (map_.focus() != nullptr) {
        map_.clearFocus();
    }
    // Node setters announce even an unchanged value, so the check avoids a signal when nothing was
    // hovered.
    if (map_.hovered() != nullptr) {
        map_.setHovered(nullptr);
    }
    if (map_.selected() != nullptr) {
        map_.setSelected(nullptr);
    }
    tray_.releaseTree();
    searches_.releaseTree();
    results_.releaseTree();
}

std::optional<VolumeInfo> AppModel::rootVolume() const {
    if (root() == nullptr) {
        return std::nullopt;
    }
    // With volumes at "/" and "/mnt/data", a root at "/mnt/data/photos" gives the second, the
    // longer match.
    return places_.volumeHolding(standardizedPath(root()->url()));
}

}  // namespace velmora
