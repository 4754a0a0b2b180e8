#pragma once

#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "catalogue/app_trash.hpp"
#include "catalogue/installed_app.hpp"
#include "engine/analyses/category_usage.hpp"
#include "engine/analyses/duplicate_group.hpp"
#include "engine/analyses/suggestion.hpp"
#include "engine/analyses/sunburst_segment.hpp"
#include "engine/classifier/insight.hpp"
#include "engine/history/change_entry.hpp"
#include "engine/history/history_store.hpp"
#include "engine/system/bookmark_store.hpp"
#include "engine/system/permissions.hpp"
#include "engine/system/space_monitor.hpp"
#include "engine/system/tint.hpp"
#include "engine/system/volume_info.hpp"
#include "engine/system/volume_usage.hpp"
#include "engine/tree/file_node.hpp"
#include "engine/tree/scan_progress.hpp"
#include "engine/tree/scan_tree.hpp"
#include "model/app_model_types.hpp"
#include "model/cleanup_tray.hpp"
#include "model/environment_scheduler.hpp"
#include "model/installed_apps.hpp"
#include "model/map_state.hpp"
#include "model/model_environment.hpp"
#include "model/places.hpp"
#include "model/scan_analysis.hpp"
#include "model/scan_results.hpp"
#include "model/scan_state.hpp"
#include "model/task_handle.hpp"
#include "model/tray_state.hpp"
#include "model/tree_searches.hpp"
#include "platform/cancellation_flag.hpp"
#include "platform/trash/trash.hpp"

namespace velmora {

// The one application model: the state every screen shows and the operations they call. Created
// once by the application object; lives on the main thread, and every member is called there.
//
// Each observable property has a getter, a setter and one NOTIFY signal, `<name>Changed()`. A
// setter of a value that compares (enumerations, numbers, texts, paths, dates, volumes, saved
// locations, task handles) stays silent when the new value equals the old one; the others (nodes,
// lists of nodes and results, the protected item, the duplicate state, the progress copy and the
// shared progress and flag) announce every write. Writing `focus` rebuilds `segments` and raises
// `layoutVersion`; both are announced before `focusChanged`.
//
// The state lives in parts the model owns, each a small object in a header of its own with the
// rules over what it holds, whose signals the model passes on as its own at once:
//   `ScanState`     the phase, the tree, the running scan (progress, task, history, access gate)
//   `ScanResults`   what the analysis found (largest files, suggestions, overview, changes)
//   `MapState`      focus, hover, selection, segments, filters and the node colours
//   `TreeSearches`  the name search and the duplicate search, and who reads the tree
//   `TrayState`     the cleanup tray and what it goes by (protected contents, the last refusal)
//   `InstalledApps` the applications for the uninstaller
//   `Places`        volumes, saved locations, disk access and the low-space checks
// The model keeps the tool, the error text and the operations that reach into several parts:
// a scan's reset and publication, navigation, the move to the Trash with the update after a
// removal, and the end of an uninstall.
//
// The scanned tree belongs to the model through `tree()`; `root`, `focus`, the selection, the
// tray and every result list point into it. A new scan clears all of them before it drops the
// old tree, and background work holds the tree it reads, so no pointer handed out dangles while
// it is shown.
class AppModel : public QObject, public AppModelTypes {
    Q_OBJECT

  public:
    using NodeList = std::vector<FileNode*>;
    using Segments = std::vector<SunburstSegment>;
    using Suggestions = std::vector<Suggestion>;
    using Overview = std::vector<CategoryUsage>;
    using MountedList = std::vector<VolumeUsage::Mounted>;
    using Apps = std::vector<InstalledApp>;
    using DuplicateGroups = std::vector<DuplicateGroup>;
    using Changes = std::vector<ChangeEntry>;
    using Volumes = std::vector<VolumeInfo>;
    using Locations = std::vector<SavedLocation>;
    using OptionalKind = std::optional<FileKind>;
    using OptionalPath = std::optional<std::string>;  // a path as raw bytes
    using OptionalText = std::optional<QString>;
    using OptionalBytes = std::optional<std::int64_t>;
    using OptionalDate = std::optional<Date>;
    using OptionalTask = std::optional<TaskHandle>;
    using OptionalProtectedItem = std::optional<ProtectedItem>;
    using ProgressState = ScanProgress::State;
    using SharedProgress = std::shared_ptr<ScanProgress>;
    using SharedFlag = std::shared_ptr<CancellationFlag>;
    using DiskAccess = Permissions::Status;

    // clang-format off
    Q_PROPERTY(velmora::AppModel::Phase phase READ phase WRITE setPhase NOTIFY phaseChanged)
    Q_PROPERTY(velmora::AppModel::Tool tool READ tool WRITE setTool NOTIFY toolChanged)
    Q_PROPERTY(velmora::AppModel::Visualization visualization READ visualization WRITE setVisualization NOTIFY visualizationChanged)
    Q_PROPERTY(velmora::AppModel::ColorMode colorMode READ colorMode WRITE setColorMode NOTIFY colorModeChanged)
    Q_PROPERTY(velmora::AppModel::ListMode listMode READ listMode WRITE setListMode NOTIFY listModeChanged)
    Q_PROPERTY(velmora::FileNode* root READ root NOTIFY rootChanged)
    Q_PROPERTY(velmora::FileNode* focus READ focus WRITE setFocus NOTIFY focusChanged)
    Q_PROPERTY(velmora::FileNode* hovered READ hovered WRITE setHovered NOTIFY hoveredChanged)
    Q_PROPERTY(velmora::FileNode* selected READ selected WRITE setSelected NOTIFY selectedChanged)
    Q_PROPERTY(velmora::AppModel::Segments segments READ segments NOTIFY segmentsChanged)
    Q_PROPERTY(qint64 layoutVersion READ layoutVersion NOTIFY layoutVersionChanged)
    Q_PROPERTY(velmora::AppModel::OptionalKind kindFilter READ kindFilter WRITE setKindFilter NOTIFY kindFilterChanged)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
    Q_PROPERTY(velmora::AppModel::NodeList searchResults READ searchResults WRITE setSearchResults NOTIFY searchResultsChanged)
    Q_PROPERTY(velmora::AppModel::NodeList largestFiles READ largestFiles WRITE setLargestFiles NOTIFY largestFilesChanged)
    Q_PROPERTY(velmora::AppModel::Suggestions suggestions READ suggestions WRITE setSuggestions NOTIFY suggestionsChanged)
    Q_PROPERTY(velmora::AppModel::Overview overview READ overview WRITE setOverview NOTIFY overviewChanged)
    Q_PROPERTY(qint64 hiddenBytes READ hiddenBytes WRITE setHiddenBytes NOTIFY hiddenBytesChanged)
    Q_PROPERTY(velmora::AppModel::MountedList systemVolumes READ systemVolumes WRITE setSystemVolumes NOTIFY systemVolumesChanged)
    Q_PROPERTY(velmora::AppModel::OptionalProtectedItem protectedItem READ protectedItem WRITE setProtectedItem NOTIFY protectedItemChanged)
    Q_PROPERTY(velmora::AppModel::Apps apps READ apps WRITE setApps NOTIFY appsChanged)
    Q_PROPERTY(velmora::AppModel::AppsState appsState READ appsState WRITE setAppsState NOTIFY appsStateChanged)
    Q_PROPERTY(velmora::AppModel::OptionalPath selectedAppID READ selectedAppID WRITE setSelectedAppID NOTIFY selectedAppIDChanged)
    Q_PROPERTY(velmora::AppModel::OptionalPath startupAccess READ startupAccess WRITE setStartupAccess NOTIFY startupAccessChanged)
    Q_PROPERTY(velmora::AppModel::OptionalText lastUninstall READ lastUninstall WRITE setLastUninstall NOTIFY lastUninstallChanged)
    Q_PROPERTY(velmora::AppModel::DuplicateState duplicateState READ duplicateState WRITE setDuplicateState NOTIFY duplicateStateChanged)
    Q_PROPERTY(velmora::AppModel::DuplicateGroups duplicateGroups READ duplicateGroups WRITE setDuplicateGroups NOTIFY duplicateGroupsChanged)
    Q_PROPERTY(velmora::AppModel::Changes changes READ changes WRITE setChanges NOTIFY changesChanged)
    Q_PROPERTY(velmora::AppModel::OptionalDate baselineDate READ baselineDate WRITE setBaselineDate NOTIFY baselineDateChanged)
    Q_PROPERTY(velmora::AppModel::OptionalBytes baselineTotal READ baselineTotal WRITE setBaselineTotal NOTIFY baselineTotalChanged)
    Q_PROPERTY(velmora::AppModel::ProgressState progress READ progress WRITE setProgress NOTIFY progressChanged)
    Q_PROPERTY(double scanDuration READ scanDuration WRITE setScanDuration NOTIFY scanDurationChanged)
    Q_PROPERTY(qint64 deniedFolders READ deniedFolders WRITE setDeniedFolders NOTIFY deniedFoldersChanged)
    Q_PROPERTY(velmora::AppModel::NodeList tray READ tray WRITE setTray NOTIFY trayChanged)
    Q_PROPERTY(velmora::AppModel::OptionalBytes lastFreed READ lastFreed WRITE setLastFreed NOTIFY lastFreedChanged)
    Q_PROPERTY(velmora::AppModel::OptionalText errorMessage READ errorMessage WRITE setErrorMessage NOTIFY errorMessageChanged)
    Q_PROPERTY(velmora::AppModel::DiskAccess diskAccess READ diskAccess WRITE setDiskAccess NOTIFY diskAccessChanged)
    Q_PROPERTY(bool showPermissionAssistant READ showPermissionAssistant WRITE setShowPermissionAssistant NOTIFY showPermissionAssistantChanged)
    Q_PROPERTY(velmora::AppModel::OptionalPath pendingScan READ pendingScan WRITE setPendingScan NOTIFY pendingScanChanged)
    Q_PROPERTY(velmora::AppModel::Volumes volumes READ volumes WRITE setVolumes NOTIFY volumesChanged)
    Q_PROPERTY(velmora::AppModel::Locations recents READ recents WRITE setRecents NOTIFY recentsChanged)
    Q_PROPERTY(velmora::AppModel::SharedProgress scanProgress READ scanProgress WRITE setScanProgress NOTIFY scanProgressChanged)
    Q_PROPERTY(velmora::AppModel::OptionalTask scanTask READ scanTask WRITE setScanTask NOTIFY scanTaskChanged)
    Q_PROPERTY(velmora::AppModel::OptionalTask searchTask READ searchTask WRITE setSearchTask NOTIFY searchTaskChanged)
    Q_PROPERTY(velmora::AppModel::SharedFlag duplicateCancel READ duplicateCancel WRITE setDuplicateCancel NOTIFY duplicateCancelChanged)
    Q_PROPERTY(velmora::AppModel::OptionalTask duplicateTask READ duplicateTask WRITE setDuplicateTask NOTIFY duplicateTaskChanged)
    Q_PROPERTY(velmora::AppModel::OptionalPath accessedURL READ accessedURL WRITE setAccessedURL NOTIFY accessedURLChanged)
    // clang-format on

    // Loads the saved locations and the history, lists the volumes, refreshes the disk access,
    // starts the low-space checks and the volume watching, in that order.
    explicit AppModel(ModelEnvironment environment = ModelEnvironment::system(),
                      QObject* parent = nullptr);

    const ModelEnvironment& environment() const { return env_; }

    // The parts that hold the state, for a binding that needs only one of them. What is written
    // through a part is announced by the model as well.
    ScanState& scanState() { return scan_; }
    ScanResults& scanResults() { return results_; }
    MapState& mapState() { return map_; }
    TreeSearches& searches() { return searches_; }
    TrayState& trayState() { return tray_; }
    InstalledApps& installedApps() { return apps_; }
    Places& places() { return places_; }

    // The observable properties, by the part that holds them.

    // The model's own: the screen chosen in the sidebar and the error text for the user.
    Tool tool() const { return tool_; }
    void setTool(Tool value);
    const OptionalText& errorMessage() const { return errorMessage_; }
    void setErrorMessage(OptionalText value);

    // The scan (`ScanState`).
    Phase phase() const { return scan_.phase(); }
    void setPhase(Phase value) { scan_.setPhase(value); }
    // The finished scan's root; null before the first scan and while a scan runs.
    FileNode* root() const { return scan_.root(); }
    // The tree that owns `root` and every node the model hands out.
    const std::shared_ptr<ScanTree>& tree() const { return scan_.tree(); }
    // Takes `tree` as the current tree (announced as `root`). Replacing another tree first clears
    // the focus, hover, selection, tray and every result list that point into it, and the old tree
    // is dropped only after the announcement; what to show of the new tree is left to the caller.
    // For the scan's publication, and for screens set up on a fixture tree.
    void setTree(std::shared_ptr<ScanTree> tree);
    const ProgressState& progress() const { return scan_.progress(); }
    void setProgress(ProgressState value) { scan_.setProgress(std::move(value)); }
    double scanDuration() const { return scan_.scanDuration(); }
    void setScanDuration(double seconds) { scan_.setScanDuration(seconds); }
    std::int64_t deniedFolders() const { return scan_.deniedFolders(); }
    // `own`: how many of them the user owns (`ScanProgress::State::deniedOwn`), read beside
    // `deniedFolders` and announced with it.
    void setDeniedFolders(std::int64_t value, std::int64_t own = 0) {
        scan_.setDeniedFolders(value, own);
    }
    std::int64_t deniedOwnFolders() const { return scan_.deniedOwnFolders(); }
    const SharedProgress& scanProgress() const { return scan_.scanProgress(); }
    void setScanProgress(SharedProgress value) { scan_.setScanProgress(std::move(value)); }
    const OptionalTask& scanTask() const { return scan_.scanTask(); }
    void setScanTask(OptionalTask value) { scan_.setScanTask(std::move(value)); }
    const OptionalPath& accessedURL() const { return scan_.accessedURL(); }
    void setAccessedURL(OptionalPath value) { scan_.setAccessedURL(std::move(value)); }
    const OptionalPath& pendingScan() const { return scan_.pendingScan(); }
    void setPendingScan(OptionalPath value) { scan_.setPendingScan(std::move(value)); }
    bool showPermissionAssistant() const { return scan_.showPermissionAssistant(); }
    void setShowPermissionAssistant(bool value) { scan_.setShowPermissionAssistant(value); }

    // The scan's results (`ScanResults`).
    const NodeList& largestFiles() const { return results_.largestFiles(); }
    void setLargestFiles(NodeList value) { results_.setLargestFiles(std::move(value)); }
    const Suggestions& suggestions() const { return results_.suggestions(); }
    void setSuggestions(Suggestions value) { results_.setSuggestions(std::move(value)); }
    const Overview& overview() const { return results_.overview(); }
    void setOverview(Overview value) { results_.setOverview(std::move(value)); }
    std::int64_t hiddenBytes() const { return results_.hiddenBytes(); }
    void setHiddenBytes(std::int64_t value) { results_.setHiddenBytes(value); }
    const MountedList& systemVolumes() const { return results_.systemVolumes(); }
    void setSystemVolumes(MountedList value) { results_.setSystemVolumes(std::move(value)); }
    const Changes& changes() const { return results_.changes(); }
    void setChanges(Changes value) { results_.setChanges(std::move(value)); }
    const OptionalDate& baselineDate() const { return results_.baselineDate(); }
    void setBaselineDate(OptionalDate value) { results_.setBaselineDate(value); }
    const OptionalBytes& baselineTotal() const { return results_.baselineTotal(); }
    void setBaselineTotal(OptionalBytes value) { results_.setBaselineTotal(value); }

    // The map (`MapState`). Every write of `focus` rebuilds the segments, also of the same node.
    Visualization visualization() const { return map_.visualization(); }
    void setVisualization(Visualization value) { map_.setVisualization(value); }
    ColorMode colorMode() const { return map_.colorMode(); }
    void setColorMode(ColorMode value) { map_.setColorMode(value); }
    ListMode listMode() const { return map_.listMode(); }
    void setListMode(ListMode value) { map_.setListMode(value); }
    FileNode* focus() const { return map_.focus(); }
    void setFocus(FileNode* node) { map_.setFocus(node); }
    FileNode* hovered() const { return map_.hovered(); }
    void setHovered(FileNode* node) { map_.setHovered(node); }
    FileNode* selected() const { return map_.selected(); }
    void setSelected(FileNode* node) { map_.setSelected(node); }
    const Segments& segments() const { return map_.segments(); }
    std::int64_t layoutVersion() const { return map_.layoutVersion(); }
    const OptionalKind& kindFilter() const { return map_.kindFilter(); }
    void setKindFilter(OptionalKind value) { map_.setKindFilter(value); }

    // The name and duplicate searches (`TreeSearches`).
    const QString& searchText() const { return searches_.searchText(); }
    void setSearchText(const QString& value) { searches_.setSearchText(value); }
    const NodeList& searchResults() const { return searches_.searchResults(); }
    void setSearchResults(NodeList value) { searches_.setSearchResults(std::move(value)); }
    const OptionalTask& searchTask() const { return searches_.searchTask(); }
    void setSearchTask(OptionalTask value) { searches_.setSearchTask(std::move(value)); }
    const DuplicateState& duplicateState() const { return searches_.duplicateState(); }
    void setDuplicateState(DuplicateState value) { searches_.setDuplicateState(value); }
    const DuplicateGroups& duplicateGroups() const { return searches_.duplicateGroups(); }
    void setDuplicateGroups(DuplicateGroups value) {
        searches_.setDuplicateGroups(std::move(value));
    }
    const SharedFlag& duplicateCancel() const { return searches_.duplicateCancel(); }
    void setDuplicateCancel(SharedFlag value) { searches_.setDuplicateCancel(std::move(value)); }
    const OptionalTask& duplicateTask() const { return searches_.duplicateTask(); }
    void setDuplicateTask(OptionalTask value) { searches_.setDuplicateTask(std::move(value)); }

    // The cleanup tray (`TrayState`). The tray keeps its rules on `setTray` too: what is outside
    // the tree, covered twice or protected is left out (silently: `addToTray` is the way that
    // reports a refusal).
    const NodeList& tray() const { return tray_.tray(); }
    void setTray(const NodeList& value) { tray_.setTray(value); }
    const OptionalProtectedItem& protectedItem() const { return tray_.protectedItem(); }
    void setProtectedItem(OptionalProtectedItem value) { tray_.setProtectedItem(std::move(value)); }
    const OptionalBytes& lastFreed() const { return tray_.lastFreed(); }
    void setLastFreed(OptionalBytes value) { tray_.setLastFreed(value); }

    // The installed applications (`InstalledApps`).
    const Apps& apps() const { return apps_.apps(); }
    void setApps(Apps value) { apps_.setApps(std::move(value)); }
    AppsState appsState() const { return apps_.appsState(); }
    void setAppsState(AppsState value) { apps_.setAppsState(value); }
    const OptionalPath& selectedAppID() const { return apps_.selectedAppID(); }
    void setSelectedAppID(OptionalPath value) { apps_.setSelectedAppID(std::move(value)); }
    const OptionalPath& startupAccess() const { return apps_.startupAccess(); }
    void setStartupAccess(OptionalPath value) { apps_.setStartupAccess(std::move(value)); }
    const OptionalText& lastUninstall() const { return apps_.lastUninstall(); }
    void setLastUninstall(OptionalText value) { apps_.setLastUninstall(std::move(value)); }

    // The volumes and saved locations (`Places`).
    const Volumes& volumes() const { return places_.volumes(); }
    void setVolumes(Volumes value) { places_.setVolumes(std::move(value)); }
    const Locations& recents() const { return places_.recents(); }
    void setRecents(Locations value) { places_.setRecents(std::move(value)); }
    DiskAccess diskAccess() const { return places_.diskAccess(); }
    void setDiskAccess(DiskAccess value) { places_.setDiskAccess(value); }

    // The stores and the monitor, made by the initialiser and never replaced.
    BookmarkStore& bookmarks() { return places_.bookmarks(); }
    HistoryStore& history() { return scan_.history(); }
    SpaceMonitor& monitor() { return places_.monitor(); }

    // Computed on each read. Their inputs' signals tell when they change.

    // root's size + hiddenBytes + the used bytes of systemVolumes (rootChanged,
    // overviewChanged, hiddenBytesChanged, systemVolumesChanged).
    std::int64_t accountedBytes() const {
        return results_.accountedBytes(root() != nullptr ? root()->size() : 0);
    }
    // Every application's size and its leftovers', a leftover shared by several counted once,
    // for the first of them (appsChanged).
    std::int64_t appsTotalSize() const { return apps_.totalSize(); }
    // The overview's rows of at least 50,000,000 bytes, in order (overviewChanged).
    Overview visibleCategories() const { return results_.visibleCategories(); }
    // The volume mounted at "/", else the first one; nothing without volumes (volumesChanged).
    std::optional<VolumeInfo> startupVolume() const { return places_.startupVolume(); }
    // The places offered for scanning: the volumes with the home folder right after the
    // startup disk (`offeredLocations`; volumesChanged).
    Volumes locations() const { return places_.locations(); }
    // The account's home folder.
    const std::string& home() const { return env_.home; }
    // The volume holding the scanned root: the longest mount path that is the root's path or a
    // folder above it, the earlier volume on a tie (rootChanged, volumesChanged).
    std::optional<VolumeInfo> rootVolume() const;

    // A node's colours (colorModeChanged, focusChanged), as `MapState` works them out. The shell
    // turns a Tint into a colour with opacity 1.
    Tint tint(const FileNode& node, int depth, int branch) const {
        return map_.tint(node, depth, branch);
    }
    Tint rowTint(const FileNode& node, std::optional<int> colorIndex) const {
        return map_.rowTint(node, colorIndex);
    }
    Tint nodeTint(const FileNode& node) const { return map_.nodeTint(node); }

    // Recomputes `segments` from `focus` and raises `layoutVersion` by one.
    void rebuildSegments() { map_.rebuildSegments(); }
    // Asks the disk-access probe again; announces only a change.
    void refreshDiskAccess() { places_.refreshDiskAccess(); }
    // Starts the volume watching: the repeating refresh and the mount table's change events.
    // Once, by the initialiser.
    void observeVolumes() { places_.observeVolumes(); }
    // Lists the volumes again; announces only a change. The watching calls it.
    void refreshVolumes() { places_.refreshVolumes(); }

    // Scans.

    // Starts a scan of `path` at once, without the access gate ("Scan Again" calls it).
    void startScan(const std::string& path);
    // Stops the running scan; nothing of it is published.
    void cancelScan() { scan_.cancel(); }
    // Stops a running duplicate search; its result is dropped.
    void cancelDuplicates() { searches_.cancelDuplicates(); }

    // Scan requests.

    // The folder dialog, then a request for the chosen folder; cancel does nothing.
    void chooseAndScan(const std::optional<std::string>& startFolder = std::nullopt);
    // Remembers the location and starts its scan, unless it needs full disk access that the
    // process lacks and the user has not accepted scanning without: then the request is parked
    // in `pendingScan` and the permission assistant shown.
    void requestScan(const std::string& path);
    // A saved location: its place when the bookmark still resolves, else it is forgotten and the
    // folder dialog opens at its parent.
    void scanSavedLocation(const SavedLocation& location);
    // A listed volume: through its saved location when that resolves, else its own path; the
    // request applies the access gate.
    void scanVolume(const std::string& url);
    // Drops a saved location and shows the rest as `recents`.
    void forgetLocation(const std::string& path);
    // The user accepts scanning without full disk access from now on; starts a parked scan.
    void scanAnyway();
    // Starts a parked scan, or requests one of the startup disk when none is parked.
    void resumePendingScan();

    // Navigation and searches.

    // The primary click: a file or package becomes the selection; a folder is entered (the map
    // shows it, nothing selected).
    void activate(FileNode& node);
    // The map with the node in view: a folder as the focus, a file or package selected in its
    // folder.
    void showInMap(FileNode& node);
    // The focus's folder becomes the focus; nothing at the root or without a tree.
    void zoomOut() { map_.zoomOut(); }
    // The node of the current tree at an absolute path (exact names per component, see
    // `nodeAtPath`); null without a tree, outside it, or when nothing of that name was scanned.
    FileNode* nodeForURL(std::string_view path) const;
    // Searches the tree for `searchText` after a pause in typing; blank text clears the results
    // at once. A later call or a new scan drops this search's result.
    void runSearch() { searches_.runSearch(tree()); }
    // Searches the tree for duplicate files in the background, replacing a running search.
    void startDuplicateSearch() { searches_.startDuplicateSearch(tree()); }

    // The cleanup tray.

    // Puts the node in the tray unless it is the root or already covered (true, nothing
    // changes). A node the classifier protects is refused (false); with `reportProtected` the
    // refusal is set as `protectedItem`. Entries inside the node leave the tray.
    bool addToTray(FileNode& node, bool reportProtected) {
        return tray_.add(node, reportProtected);
    }
    // Adds the node of each path that names an item of the scanned tree; only the first
    // protected one is reported.
    void addURLsToTray(const std::vector<std::string>& paths);
    // Takes the node out of the tray, also when only a folder above it is in there: that folder
    // leaves and everything else it held comes back.
    void removeFromTray(FileNode& node) { tray_.remove(node); }
    // For every duplicate group, all copies but the first one not yet in the tray.
    void trayAllDuplicates() { tray_.addAllDuplicates(duplicateGroups()); }
    // Sets `protectedItem` to the node's classification, protected or not.
    void explainProtection(FileNode& node) { tray_.explainProtection(node); }
    // What the classifier says of a node of the tree, through the environment's path mapping.
    Insight classify(const FileNode& node) const { return tray_.classify(node); }
    // What the tray and the move to the Trash go by: the classifier's answer, except that a
    // folder holding a protected item (found once per scan) is protected too, with texts that
    // name what inside is protected.
    Insight classifyForTray(const FileNode& node) const { return tray_.classifyForTray(node); }
    // Whether a duplicate copy is the user's own file, which "select the extra copies" may put in
    // the tray (see `velmora::isUsersOwnCopy`).
    bool isUsersOwnCopy(const FileNode& file) const {
        return velmora::isUsersOwnCopy(file, classify(file));
    }
    // The node is in the tray or inside an entry of it (a walk up its parents).
    bool isInTray(const FileNode& node) const { return tray_.covers(node); }

    // Moving to the Trash.

    // Moves the tray's entries, as they are now, to the Trash: once the searches that read the
    // tree have stopped, each entry is checked on disk and classified again, moved, detached
    // from the tree; then every list follows. Ignored while a move waits for the searches.
    void moveTrayToTrash();
    // Whether a move waits for the searches to stop.
    bool isMovingToTrash() const { return tray_.isMovingToTrash(); }
    // Whether the node's item is still what and where the scan saw (see `velmora::isStillInPlace`).
    bool isStillInPlace(const FileNode& node) const;
    // Takes nodes whose items left their place (an uninstall moved them) out of the tree, once
    // the searches that read it have stopped, and brings every list in line. `landed` says where
    // each went, in the same order (an empty path, or none, where it is not known): as after a
    // tray move, one that went into a trash inside the scanned folder is counted there.
    void removeTrashedNodes(std::vector<FileNode*> nodes, std::vector<TrashedFile> landed = {});

    // Installed applications.

    // Lists the installed applications in the background; ignored while a load runs.
    void loadApps();
    // The applications tool with the bundle at `path` (links resolved) selected.
    void showApp(const std::string& path);
    // An uninstall ended: the list, the selection, the banner and the tree follow what it did.
    void appUninstalled(const InstalledApp& app, const AppCatalog::Outcome& outcome);

  signals:
    void phaseChanged();
    void toolChanged();
    void visualizationChanged();
    void colorModeChanged();
    void listModeChanged();
    void rootChanged();
    void focusChanged();
    void hoveredChanged();
    void selectedChanged();
    void segmentsChanged();
    void layoutVersionChanged();
    void kindFilterChanged();
    void searchTextChanged();
    void searchResultsChanged();
    void largestFilesChanged();
    void suggestionsChanged();
    void overviewChanged();
    void hiddenBytesChanged();
    void systemVolumesChanged();
    void protectedItemChanged();
    void appsChanged();
    void appsStateChanged();
    void selectedAppIDChanged();
    void startupAccessChanged();
    void lastUninstallChanged();
    void duplicateStateChanged();
    void duplicateGroupsChanged();
    void changesChanged();
    void baselineDateChanged();
    void baselineTotalChanged();
    void progressChanged();
    void scanDurationChanged();
    void deniedFoldersChanged();
    void trayChanged();
    void lastFreedChanged();
    void errorMessageChanged();
    void diskAccessChanged();
    void showPermissionAssistantChanged();
    void pendingScanChanged();
    void volumesChanged();
    void recentsChanged();
    void scanProgressChanged();
    void scanTaskChanged();
    void searchTaskChanged();
    void duplicateCancelChanged();
    void duplicateTaskChanged();
    void accessedURLChanged();

  private:
    // Cancels both searches and runs `change` once no search reads the tree, unless another tree
    // has come meanwhile.
    void whenTreeIsFree(std::function<void()> change);
    void trashTrayItems(const std::vector<FileNode*>& snapshot);
    // After `nodes` were detached because their items moved to `landed` (in the same order; an
    // empty path where it is not known): hangs them where they went, then brings every list, the
    // figures and the scan's file count in line.
    void updateAfterRemoval(std::vector<FileNode*> nodes, std::span<const TrashedFile> landed);
    // Moved bytes are counted where they are on disk: a detached node whose item went into a
    // trash folder inside the scanned folder hangs there in the tree again with the trash's
    // record of it (folders above it, the root included, keep its bytes), as a new scan would
    // find them, all in one pass; one that left the scanned folder, or is no longer where it
    // landed (erased for good since), stays detached, and the trash folders it leaves are kept,
    // as the disk keeps them. Returns the nodes the arrivals displaced (see `ScanTree::moveInto`)
    // and the change in the tree's files.
    std::pair<std::vector<FileNode*>, std::int64_t> keepWhereTheyWent(
        std::span<FileNode* const> moved, std::span<const TrashedFile> landed);
    // Clears every property that points into the current tree (focus, hover, selection, tray,
    // result lists), announcing only what held something.
    void releaseTreeReferences();

    // Passes every part's signals on as the model's own.
    void passSignalsOn();
    // Publishes a finished scan's tree and analysis, unless the scan was cancelled or replaced.
    void finishScan(const std::shared_ptr<ScanJob>& job, std::shared_ptr<ScanTree> tree,
                    ScanAnalysis analysis);

    ModelEnvironment env_;
    Tool tool_ = Tool::overview;
    OptionalText errorMessage_;
    // Delays, background work and posted results, for the parts' tasks.
    EnvironmentScheduler scheduler_;

    // The parts, each made once and never replaced. The stores come first (the saved locations,
    // then the history), as the model's start reads them.
    Places places_;
    ScanState scan_;
    ScanResults results_;
    MapState map_;
    TreeSearches searches_;
    TrayState tray_;
    InstalledApps apps_;
};

}  // namespace velmora
