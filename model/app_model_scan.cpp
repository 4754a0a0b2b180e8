// The road of one scan through the model: the request and its access gate, the reset, the
// background scan with its progress copies, the analysis and the publication.
#include "engine/system/preference_keys.hpp"
#include "model/app_model.hpp"
#include "model/scan_gate.hpp"
#include "platform/file_path.hpp"
#include "platform/localized.hpp"
#include "platform/standardized_path.hpp"

namespace velmora {

void AppModel::startScan(const std::string& path) {
    // The home behind a link is scanned under the home's own path, whichever of its paths was
    // chosen: its rules, its place in Recent and its history all know it by that path. A link in
    // the home to a folder elsewhere is scanned where it leads, so nothing there passes for the
    // user's own.
    const std::string target = scannedPlace(standardizedPath(path), standardizedPath(home()));
    cancelScan();
    cancelDuplicates();
    // A name search of the old tree would publish nodes of a tree that is about to go.
    searches_.cancelNameSearch();
    scan_.accessPlace(target);
    places_.remember(target);

    // Everything that points into the old tree is cleared while the tree is still alive, and only
    // then is the root announced: a view that rebuilds on the new root must find no node of the
    // old tree left to show. The tree goes at the end of this scope.
    releaseTreeReferences();
    // What the old scan found or was asked goes too. The protected item names a node's name and
    // insight only, so it may outlive the tree.
    map_.setKindFilter(std::nullopt);
    searches_.clear();
    results_.clear();
    tray_.forgetFreed();
    // Held to the end of this scope: the screens follow the tool and the phase below, and no
    // node they may still have been showing is freed before they have.
    const std::shared_ptr<ScanTree> oldTree = tree();
    scan_.setTree(nullptr);
    setTool(Tool::overview);

    scan_.start(target, [this](const std::shared_ptr<ScanJob>& job, std::shared_ptr<ScanTree> tree,
                               ScanAnalysis analysis) {
        finishScan(job, std::move(tree), std::move(analysis));
    });
}

void AppModel::finishScan(const std::shared_ptr<ScanJob>& job, std::shared_ptr<ScanTree> tree,
                          ScanAnalysis analysis) {
    // The result belongs to a scan that was cancelled or replaced meanwhile: dropped whole.
    if (!scan_.isCurrent(*job)) {
        job->task.finish();
        return;
    }
    scan_.publish(*job, analysis.record, [&] {
        // The startup disk is called by its name wherever the scan's title shows, never "/".
        if (job->target == "/") {
            tree->setRootName(places_.locationName(job->target));
        }
        FileNode* rootNode = tree->root();
        setTree(std::move(tree));
        tray_.setProtectedContents(std::move(analysis.protectedContents));
        map_.showRoot(*rootNode);
        results_.publish(analysis, velmora::hiddenBytes(analysis.usedBytes, rootNode->size()),
                         job->baseline);
    });
    refreshVolumes();

    // Offered once per user: the first scan that met unreadable folders without full access,
    // unless the user already chose to scan without it (offering it then asks again what was
    // just answered).
    const std::int64_t denied = job->progress->state().denied;
    Preferences& preferences = *env_.preferences;
    if (denied > 0 && diskAccess() != DiskAccess::granted &&
        !preferences.boolean(PreferenceKeys::offeredAccessAfterScan) &&
        !preferences.boolean(PreferenceKeys::scanWithoutFullDiskAccess)) {
        preferences.setBoolean(PreferenceKeys::offeredAccessAfterScan, true);
        scan_.setShowPermissionAssistant(true);
    }
    job->task.finish();
}

// Requests.

void AppModel::chooseAndScan(const std::optional<std::string>& startFolder) {
    if (!env_.folderPicker) {
        return;
    }
    FolderPicker::Request request;
    // The home is what the account reads in full, so the dialog starts there.
    request.startFolder = startFolder;
    if (!startFolder && !env_.home.empty()) {
        request.startFolder = env_.home;
    }
    request.prompt = std::string(localized("Scan"));
    request.message = std::string(localized("Choose a disk or folder for Velmora to analyze."));
    if (const auto chosen = env_.folderPicker->chooseFolder(request)) {
        requestScan(*chosen);
    }
}

void AppModel::requestScan(const std::string& path) {
    // Remembered under the path the scan will have (see `startScan`).
    const std::string target = scannedPlace(standardizedPath(path), standardizedPath(home()));
    places_.remember(target);
    refreshDiskAccess();
    if (needsFullDiskAccess(target, env_.home) && diskAccess() != DiskAccess::granted &&
        !env_.preferences->boolean(PreferenceKeys::scanWithoutFullDiskAccess)) {
        scan_.park(target);
        return;
    }
    startScan(target);
}

void AppModel::scanSavedLocation(const SavedLocation& location) {
    // Callers pass an entry of `recents`, which the steps below replace.
    const std::string path = location.path;
    if (const auto place = bookmarks().resolve(path)) {
        requestScan(*place);
        return;
    }
    places_.forget(path);
    const std::string saved = standardizedPath(path);
    chooseAndScan(saved.starts_with('/') ? parentPath(saved) : std::string("/"));
}

void AppModel::scanVolume(const std::string& url) {
    const std::optional<std::string> saved = bookmarks().resolve(url);
    requestScan(saved.value_or(url));
}

void AppModel::forgetLocation(const std::string& path) {
    places_.forget(path);
}

void AppModel::scanAnyway() {
    env_.preferences->setBoolean(PreferenceKeys::scanWithoutFullDiskAccess, true);
    if (const OptionalPath target = scan_.takePendingScan()) {
        startScan(*target);
    }
}

void AppModel::resumePendingScan() {
    if (const OptionalPath target = scan_.takePendingScan()) {
        startScan(*target);
        return;
    }
    const auto startup = startupVolume();
    if (!startup) {
        return;
    }
    requestScan(bookmarks().resolve(startup->url).value_or(startup->url));
}

}  // namespace velmora
