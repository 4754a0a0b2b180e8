#pragma once

#include <QObject>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/analyses/sunburst_segment.hpp"
#include "engine/classifier/insight.hpp"
#include "engine/system/tint.hpp"
#include "engine/system/volume_info.hpp"
#include "engine/tree/file_kind.hpp"
#include "engine/tree/file_node.hpp"
#include "engine/tree/scan_progress.hpp"
#include "engine/tree/scan_tree.hpp"
#include "model/app_model_types.hpp"

namespace velmora {

// What the map screen reads and asks of the application, and nothing more: the scanned tree, the
// map's focus, hover, selection, segments and filters, the item list's sources, the tray's and
// the classifier's answers for a node, and the few operations its widgets start. The widgets of
// map/ see only this; `ModelMapHost` (model_map_host.hpp) answers it with the application model,
// and is the one place map/ binds to it.
//
// The signals follow the model's: each is announced when the value of the same name may have
// changed, at the same moment and in the same order, so the tree's lifetime rule holds here too
// (`rootChanged` comes while the replaced tree is still alive). Main thread only.
class MapHost : public QObject {
    Q_OBJECT

  public:
    using Visualization = AppModelTypes::Visualization;
    using ColorMode = AppModelTypes::ColorMode;
    using ListMode = AppModelTypes::ListMode;
    using NodeList = std::vector<FileNode*>;

    using QObject::QObject;

    // The scanned tree; null root before the first scan and while a scan runs.
    virtual FileNode* root() const = 0;
    virtual const std::shared_ptr<ScanTree>& tree() const = 0;

    // The folder the maps show, the node under the pointer and the selected one.
    virtual FileNode* focus() const = 0;
    virtual void setFocus(FileNode* node) = 0;
    virtual FileNode* hovered() const = 0;
    virtual void setHovered(FileNode* node) = 0;
    virtual FileNode* selected() const = 0;
    virtual void setSelected(FileNode* node) = 0;
    // The focus's ring segments and the version raised at each of their rebuilds.
    virtual const std::vector<SunburstSegment>& segments() const = 0;
    virtual std::int64_t layoutVersion() const = 0;

    virtual const std::optional<FileKind>& kindFilter() const = 0;
    virtual void setKindFilter(std::optional<FileKind> kind) = 0;
    virtual ColorMode colorMode() const = 0;
    virtual void setColorMode(ColorMode mode) = 0;
    virtual Visualization visualization() const = 0;
    virtual void setVisualization(Visualization visualization) = 0;
    virtual ListMode listMode() const = 0;
    virtual void setListMode(ListMode mode) = 0;

    // The name search and the item list's other source.
    virtual const QString& searchText() const = 0;
    virtual void setSearchText(const QString& text) = 0;
    // Searches for `searchText` after a pause in typing; blank text clears the results at once.
    virtual void runSearch() = 0;
    virtual const NodeList& searchResults() const = 0;
    virtual const NodeList& largestFiles() const = 0;

    // The last scan's figures: its counters, its duration and the folders it could not read (of
    // them, those the user owns).
    virtual const ScanProgress::State& progress() const = 0;
    virtual double scanDuration() const = 0;
    virtual std::int64_t deniedFolders() const = 0;
    virtual std::int64_t deniedOwnFolders() const = 0;
    // The volume holding the scanned root; nothing without volumes.
    virtual std::optional<VolumeInfo> rootVolume() const = 0;

    // Colours: a node's at a ring depth (1 just outside the focus) in a branch (its top
    // ancestor's index among the focus's children), a node's by where it lies from the focus,
    // an item row's by its branch (when it lies directly in the focus and one is given) else by
    // its kind.
    virtual Tint tint(const FileNode& node, int depth, int branch) const = 0;
    virtual Tint nodeTint(const FileNode& node) const = 0;
    virtual Tint rowTint(const FileNode& node, std::optional<int> colorIndex) const = 0;
    // What the classifier says of a node of the tree.
    virtual Insight classify(const FileNode& node) const = 0;

    // The tray: whether a node is in it (itself or through a folder above it), and its changes.
    // `addToTray` is false when the node is protected; with `reportProtected` the refusal is
    // explained to the user.
    virtual bool isInTray(const FileNode& node) const = 0;
    virtual bool addToTray(FileNode& node, bool reportProtected) = 0;
    virtual void removeFromTray(FileNode& node) = 0;
    // Explains why a node may or may not be moved to the Trash.
    virtual void explainProtection(FileNode& node) = 0;

    // Navigation: the primary click on a node, a node shown in the map, the focus's folder.
    virtual void activate(FileNode& node) = 0;
    virtual void showInMap(FileNode& node) = 0;
    virtual void zoomOut() = 0;

    // Operations that leave the map: a new scan of `path`, the applications tool with the bundle
    // at `path`, the permission assistant.
    virtual void startScan(const std::string& path) = 0;
    virtual void showApp(const std::string& path) = 0;
    virtual void showPermissionAssistant() = 0;

  signals:
    void rootChanged();
    void focusChanged();
    void hoveredChanged();
    void selectedChanged();
    void segmentsChanged();
    void layoutVersionChanged();
    void kindFilterChanged();
    void colorModeChanged();
    void visualizationChanged();
    void listModeChanged();
    void searchTextChanged();
    void searchResultsChanged();
    void largestFilesChanged();
    void progressChanged();
    void scanDurationChanged();
    void deniedFoldersChanged();
    void trayChanged();
    void volumesChanged();
};

}  // namespace velmora
