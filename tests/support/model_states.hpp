/*
 * Gives tests one setter per piece of state, each passing its value straight to the part of an
 * `AppModel` that keeps it. The struct holds only a reference to the model, so two of them made
 * over one model write to the same state, and what a test sets stays with the model when the
 * struct goes. A setter makes one call on one part and does not bring related values in line, so a
 * test sets each value its case depends on.
 */
#pragma once

#include <cstdint>
#include <utility>

#include <QString>

#include "model/app_model.hpp"

namespace velmora {

// Puts the model's parts in the state a test starts from without the work that leads there (a
// scan, an analysis, a search, a listing of the applications, the system's volumes): each write
// goes past the part's operations and rules, announced as the part announces it. Tests only.
struct ModelStates {
    // The model is borrowed, not owned: it must outlive this object, since each setter goes
    // through the reference.
    explicit ModelStates(AppModel& model) : model_(model) {}

    // The scan (`ScanState`).
    void setPhase(AppModel::Phase value) { model_.scanState().setPhase(value); }
    // Taken by value and moved on, as in the other setters that use `std::move`: a caller's named
    // object is copied and keeps its contents, while a temporary is passed along without that
    // copy.
    void setProgress(AppModel::ProgressState value) {
        model_.scanState().setProgress(std::move(value));
    }
    void setScanDuration(double seconds) { model_.scanState().setScanDuration(seconds); }
    // Both numbers go in one call, so leaving out `own` sends 0 rather than keeping an earlier
    // one: after (5, 2), a call with 5 alone sends 5 and 0.
    void setDeniedFolders(std::int64_t value, std::int64_t own = 0) {
        model_.scanState().setDeniedFolders(value, own);
    }
    void setScanProgress(AppModel::SharedProgress value) {
        model_.scanState().setScanProgress(std::move(value));
    }
    void setScanTask(AppModel::OptionalTask value) {
        model_.scanState().setScanTask(std::move(value));
    }
    void setAccessedURL(AppModel::OptionalPath value) {
        model_.scanState().setAccessedURL(std::move(value));
    }
    void setPendingScan(AppModel::OptionalPath value) {
        model_.scanState().setPendingScan(std::move(value));
    }

    // The scan's results (`ScanResults`).
    void setLargestFiles(AppModel::NodeList value) {
        model_.scanResults().setLargestFiles(std::move(value));
    }
    void setSuggestions(AppModel::Suggestions value) {
        model_.scanResults().setSuggestions(std::move(value));
    }
    void setOverview(AppModel::Overview value) {
        model_.scanResults().setOverview(std::move(value));
    }
    void setHiddenBytes(std::int64_t value) { model_.scanResults().setHiddenBytes(value); }
    void setSystemVolumes(AppModel::MountedList value) {
        model_.scanResults().setSystemVolumes(std::move(value));
    }
    void setChanges(AppModel::Changes value) { model_.scanResults().setChanges(std::move(value)); }
    void setBaselineDate(AppModel::OptionalDate value) {
        model_.scanResults().setBaselineDate(value);
    }
    // Sent apart from the baseline's date: a test that needs both calls both setters.
    void setBaselineTotal(AppModel::OptionalBytes value) {
        model_.scanResults().setBaselineTotal(value);
    }

    // The searches (`TreeSearches`).
    void setSearchResults(AppModel::NodeList value) {
        model_.searches().setSearchResults(std::move(value));
    }
    void setSearchTask(AppModel::OptionalTask value) {
        model_.searches().setSearchTask(std::move(value));
    }
    // Passes on the state alone; the groups, the cancel flag and the task each have their own
    // setter below.
    void setDuplicateState(AppModel::DuplicateState value) {
        model_.searches().setDuplicateState(value);
    }
    void setDuplicateGroups(AppModel::DuplicateGroups value) {
        model_.searches().setDuplicateGroups(std::move(value));
    }
    void setDuplicateCancel(AppModel::SharedFlag value) {
        model_.searches().setDuplicateCancel(std::move(value));
    }
    void setDuplicateTask(AppModel::OptionalTask value) {
        model_.searches().setDuplicateTask(std::move(value));
    }

    // The cleanup tray (`TrayState`).
    void setProtectedItem(AppModel::OptionalProtectedItem value) {
        model_.trayState().setProtectedItem(std::move(value));
    }
    void setLastFreed(AppModel::OptionalBytes value) { model_.trayState().setLastFreed(value); }

    // The installed applications (`InstalledApps`).
    void setApps(AppModel::Apps value) { model_.installedApps().setApps(std::move(value)); }
    // `setApps` does not call this, so a test that fills the list also chooses the state that goes
    // with it.
    void setAppsState(AppModel::AppsState value) { model_.installedApps().setAppsState(value); }
    void setStartupAccess(AppModel::OptionalPath value) {
        model_.installedApps().setStartupAccess(std::move(value));
    }
    void setLastUninstall(AppModel::OptionalText value) {
        model_.installedApps().setLastUninstall(std::move(value));
    }

    // The places (`Places`).
    void setVolumes(AppModel::Volumes value) { model_.places().setVolumes(std::move(value)); }
    void setRecents(AppModel::Locations value) { model_.places().setRecents(std::move(value)); }
    void setDiskAccess(AppModel::DiskAccess value) { model_.places().setDiskAccess(value); }

  private:
    // Being a reference, it cannot be pointed at another model later, and a copy of this struct
    // writes to the same one.
    AppModel& model_;
};

}  // namespace velmora
