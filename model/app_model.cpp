#include "model/app_model.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QPointer>
#include <QSocketNotifier>
#include <cmath>
#include <numbers>
#include <set>
#include <utility>

#include "engine/system/preference_keys.hpp"
#include "model/locations.hpp"
#include "model/node_tint.hpp"
#include "model/overview_totals.hpp"
#include "model/scan_gate.hpp"
#include "platform/file_path.hpp"
#include "platform/localized.hpp"
#include "platform/saturating_math.hpp"
#include "platform/standardized_path.hpp"

namespace velmora {

namespace {

// The setters' two announce rules. `signal` is emitted after the store.
template <class T, class U>
bool storeOnChange(T& member, U&& value) {
    if (member == value) {
        member = std::forward<U>(value);
        return false;
    }
    member = std::forward<U>(value);
    return true;
}

}  // namespace

AppModel::AppModel(ModelEnvironment environment, QObject* parent)
    : QObject(parent),
      env_(std::move(environment)),
      tray_([this](const FileNode& node) { return classifyForTray(node); }),
      scheduler_(env_),
      search_(scheduler_, treeReaders_, env_.searchDelay),
      duplicates_(scheduler_, treeReaders_) {
    bookmarks_ =
        std::make_unique<BookmarkStore>(*env_.preferences, env_.clock, env_.bookmarkService);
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
    setRecents(bookmarks_->locations());
    setVolumes(env_.mountedVolumes());
    refreshDiskAccess();
    startLowSpaceChecks();
    observeVolumes();
}

AppModel::~AppModel() {
    // Work still running in the background stops early instead of holding up the quit.
    if (scanProgress_) {
        scanProgress_->cancel();
    }
    if (duplicateCancel_) {
        duplicateCancel_->cancel();
    }
    delete mountNotifier_;
    if (mountTableFd_ >= 0) {
        ::close(mountTableFd_);
    }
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
void AppModel::setVisualization(Visualization value) {
    if (storeOnChange(visualization_, value)) {
        emit visualizationChanged();
    }
}
void AppModel::setColorMode(ColorMode value) {
    if (storeOnChange(colorMode_, value)) {
        emit colorModeChanged();
    }
}
void AppModel::setListMode(ListMode value) {
    if (storeOnChange(listMode_, value)) {
        emit listModeChanged();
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
    protectedContents_ = {};
    if (focus_ != nullptr) {
        setFocus(nullptr);
    }
    if (hovered_ != nullptr) {
        setHovered(nullptr);
    }
    if (selected_ != nullptr) {
        setSelected(nullptr);
    }
    if (!tray_.isEmpty()) {
        setTray({});
    }
    if (!searchResults_.empty()) {
        setSearchResults({});
    }
    if (!largestFiles_.empty()) {
        setLargestFiles({});
    }
    if (!suggestions_.empty()) {
        setSuggestions({});
    }
    if (!overview_.empty()) {
        setOverview({});
    }
    if (!duplicateGroups_.empty()) {
        setDuplicateGroups({});
    }
}

void AppModel::setFocus(FileNode* node) {
    focus_ = node;
    rebuildSegments();
    emit focusChanged();
}

void AppModel::setHovered(FileNode* node) {
    hovered_ = node;
    emit hoveredChanged();
}
void AppModel::setSelected(FileNode* node) {
    selected_ = node;
    emit selectedChanged();
}
void AppModel::setLayoutVersion(std::int64_t value) {
    if (storeOnChange(layoutVersion_, value)) {
        emit layoutVersionChanged();
    }
}
void AppModel::setKindFilter(OptionalKind value) {
    if (storeOnChange(kindFilter_, value)) {
        emit kindFilterChanged();
    }
}
void AppModel::setSearchText(const QString& value) {
    if (storeOnChange(searchText_, value)) {
        emit searchTextChanged();
    }
}
void AppModel::setSearchResults(NodeList value) {
    searchResults_ = std::move(value);
    emit searchResultsChanged();
}
void AppModel::setLargestFiles(NodeList value) {
    largestFiles_ = std::move(value);
    emit largestFilesChanged();
}
void AppModel::setSuggestions(Suggestions value) {
    suggestions_ = std::move(value);
    emit suggestionsChanged();
}
void AppModel::setOverview(Overview value) {
    overview_ = std::move(value);
    emit overviewChanged();
}
void AppModel::setHiddenBytes(std::int64_t value) {
    if (storeOnChange(hiddenBytes_, value)) {
        emit hiddenBytesChanged();
    }
}
void AppModel::setSystemVolumes(MountedList value) {
    systemVolumes_ = std::move(value);
    emit systemVolumesChanged();
}
void AppModel::setProtectedItem(OptionalProtectedItem value) {
    protectedItem_ = std::move(value);
    emit protectedItemChanged();
}
void AppModel::setApps(Apps value) {
    apps_ = std::move(value);
    emit appsChanged();
}
void AppModel::setAppsState(AppsState value) {
    if (storeOnChange(appsState_, value)) {
        emit appsStateChanged();
    }
}
void AppModel::setSelectedAppID(OptionalPath value) {
    if (storeOnChange(selectedAppID_, std::move(value))) {
        emit selectedAppIDChanged();
    }
}
void AppModel::setStartupAccess(OptionalPath value) {
    if (storeOnChange(startupAccess_, std::move(value))) {
        emit startupAccessChanged();
    }
}
void AppModel::setLastUninstall(OptionalText value) {
    if (storeOnChange(lastUninstall_, std::move(value))) {
        emit lastUninstallChanged();
    }
}
void AppModel::setDuplicateState(DuplicateState value) {
    duplicateState_ = value;
    emit duplicateStateChanged();
}
void AppModel::setDuplicateGroups(DuplicateGroups value) {
    duplicateGroups_ = std::move(value);
    emit duplicateGroupsChanged();
}
void AppModel::setChanges(Changes value) {
    changes_ = std::move(value);
    emit changesChanged();
}
void AppModel::setBaselineDate(OptionalDate value) {
    if (storeOnChange(baselineDate_, value)) {
        emit baselineDateChanged();
    }
}
void AppModel::setBaselineTotal(OptionalBytes value) {
    if (storeOnChange(baselineTotal_, value)) {
        emit baselineTotalChanged();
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
void AppModel::setTray(const NodeList& value) {
    tray_.assign(value);
    emit trayChanged();
}
void AppModel::setLastFreed(OptionalBytes value) {
    if (storeOnChange(lastFreed_, value)) {
        emit lastFreedChanged();
    }
}
void AppModel::setErrorMessage(OptionalText value) {
    if (storeOnChange(errorMessage_, std::move(value))) {
        emit errorMessageChanged();
    }
}
void AppModel::setDiskAccess(DiskAccess value) {
    if (storeOnChange(diskAccess_, value)) {
        emit diskAccessChanged();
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
void AppModel::setVolumes(Volumes value) {
    if (storeOnChange(volumes_, std::move(value))) {
        emit volumesChanged();
    }
}
void AppModel::setRecents(Locations value) {
    if (storeOnChange(recents_, std::move(value))) {
        emit recentsChanged();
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
void AppModel::setSearchTask(OptionalTask value) {
    if (storeOnChange(searchTask_, std::move(value))) {
        emit searchTaskChanged();
    }
}
void AppModel::setDuplicateCancel(SharedFlag value) {
    duplicateCancel_ = std::move(value);
    emit duplicateCancelChanged();
}
void AppModel::setDuplicateTask(OptionalTask value) {
    if (storeOnChange(duplicateTask_, std::move(value))) {
        emit duplicateTaskChanged();
    }
}
void AppModel::setAccessedURL(OptionalPath value) {
    if (storeOnChange(accessedURL_, std::move(value))) {
        emit accessedURLChanged();
    }
}

// Computed values.

std::int64_t AppModel::accountedBytes() const {
    const std::int64_t rootBytes = root() != nullptr ? root()->size() : 0;
    return velmora::accountedBytes(rootBytes, hiddenBytes_, systemVolumes_);
}

std::int64_t AppModel::appsTotalSize() const {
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

AppModel::Overview AppModel::visibleCategories() const {
    Overview visible;
    for (const CategoryUsage* usage : velmora::visibleCategories(overview_)) {
        visible.push_back(*usage);
    }
    return visible;
}

std::optional<VolumeInfo> AppModel::startupVolume() const {
    for (const auto& volume : volumes_) {
        if (volume.url == "/") {
            return volume;
        }
    }
    if (volumes_.empty()) {
        return std::nullopt;
    }
    return volumes_.front();
}

AppModel::Volumes AppModel::locations() const {
    // A home that is not there would scan nothing.
    const bool homeThere = !env_.homeExists || env_.homeExists();
    return offeredLocations(volumes_, homeThere ? std::string_view(env_.home) : std::string_view());
}

std::optional<VolumeInfo> AppModel::rootVolume() const {
    if (root() == nullptr) {
        return std::nullopt;
    }
    const std::string rootPath = standardizedPath(root()->url());
    const VolumeInfo* best = nullptr;
    for (const auto& volume : volumes_) {
        if (isAtOrInside(rootPath, volume.url) &&
            (best == nullptr || volume.url.size() > best->url.size())) {
            best = &volume;
        }
    }
    if (best == nullptr) {
        return std::nullopt;
    }
    return *best;
}

// Colours.

Tint AppModel::tint(const FileNode& node, int depth, int branch) const {
    const Tint base =
        colorMode_ == ColorMode::byKind ? kindTint(node.dominantKind()) : paletteTint(branch);
    return fadedTint(base, depth);
}

Tint AppModel::rowTint(const FileNode& node, std::optional<int> colorIndex) const {
    // A node without a parent while there is no focus also passes the parent test.
    if (colorMode_ == ColorMode::byFolder && colorIndex && node.parent() == focus_) {
        return tint(node, 1, *colorIndex);
    }
    return kindTint(node.dominantKind());
}

Tint AppModel::nodeTint(const FileNode& node) const {
    const Tint kindColor = kindTint(node.dominantKind());
    if (colorMode_ == ColorMode::byKind || focus_ == nullptr) {
        return kindColor;
    }
    int depth = 1;
    const FileNode* top = &node;
    while (top->parent() != focus_) {
        if (top->parent() == nullptr) {
            return kindColor;
        }
        top = top->parent();
        ++depth;
    }
    if (branchIndexesVersion_ != layoutVersion_ || branchIndexesFocus_ != focus_) {
        branchIndexes_.clear();
        int index = 0;
        for (const FileNode* child : focus_->children()) {
            branchIndexes_.emplace(child, index++);  // the first match wins
        }
        branchIndexesVersion_ = layoutVersion_;
        branchIndexesFocus_ = focus_;
    }
    const auto found = branchIndexes_.find(top);
    if (found == branchIndexes_.end()) {
        return kindColor;
    }
    return tint(node, depth, found->second);
}

// Segments, disk access, volumes.

void AppModel::rebuildSegments() {
    Segments segments;
    if (focus_ != nullptr && focus_->size() >= 1) {
        SunburstSegment::build(*focus_, 1, 0, segments, 0, 2 * std::numbers::pi);
    }
    segments_ = std::move(segments);
    emit segmentsChanged();
    setLayoutVersion(layoutVersion_ + 1);
}

void AppModel::refreshDiskAccess() {
    const std::optional<std::string> startupDisk = bookmarks_->resolve("/");
    setDiskAccess(env_.diskAccessStatus(startupDisk));
}

void AppModel::startLowSpaceChecks() {
    // Without a way to post, a check would use up the day's one notification unseen.
    if (!env_.notifications) {
        return;
    }
    auto check = [this] {
        const auto startup = [this]() -> std::optional<VolumeInfo> {
            for (auto& volume : env_.mountedVolumes()) {
                if (volume.url == "/") {
                    return volume;
                }
            }
            return std::nullopt;
        };
        SpaceMonitor::check(*env_.preferences, startup, *env_.notifications, env_.clock);
    };
    check();
    spaceTimer_ = env_.startTimer(env_.spaceCheckInterval, check);
}

void AppModel::observeVolumes() {
    volumeTimer_ = env_.startTimer(env_.volumeRefreshInterval, [this] { refreshVolumes(); });
    if (env_.mountTable.empty() || mountNotifier_ != nullptr) {
        return;
    }
    // The mount table reports a mount or unmount as an exceptional condition on an open
    // descriptor; polling it also resets the condition, so nothing needs to be read.
    mountTableFd_ = ::open(env_.mountTable.c_str(), O_RDONLY | O_CLOEXEC);
    if (mountTableFd_ < 0) {
        return;
    }
    mountNotifier_ = new QSocketNotifier(mountTableFd_, QSocketNotifier::Exception, this);
    connect(mountNotifier_, &QSocketNotifier::activated, this, [this] { refreshVolumes(); });
}

void AppModel::refreshVolumes() {
    setVolumes(env_.mountedVolumes());
}

// Locations and the folder dialog.

std::string AppModel::locationName(const std::string& path) const {
    // A volume is called by its label, as the file manager calls it; the home as it is offered.
    for (const auto& volume : locations()) {
        if (volume.url == path) {
            return volume.name;
        }
    }
    if (path == "/") {
        return volumeName(path, "");
    }
    return std::string(lastPathComponent(path));
}

void AppModel::rememberLocation(const std::string& path) {
    bookmarks_->remember(path, locationName(path));
    setRecents(bookmarks_->locations());
}

}  // namespace velmora
