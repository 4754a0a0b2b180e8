#pragma once

#include <QObject>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/analyses/sunburst_segment.hpp"
#include "engine/system/tint.hpp"
#include "engine/tree/file_kind.hpp"
#include "engine/tree/file_node.hpp"
#include "model/app_model_types.hpp"

namespace velmora {

// The application model's map: the folder it shows (`focus`) with its ring segments and layout
// version, the hovered and the selected node, the kind filter, and how the map and the item
// list show the tree (visualization, colour mode, list mode), with the node colours that follow
// from them. `AppModel` owns one; the map's widgets read it and change it, each through the
// operations below. Main thread only.
//
// The nodes belong to the model's current tree; whoever replaces or detaches nodes clears or
// moves them first. The focus changes only through the navigation below, so it is always a folder
// the user reached (a tree's root, a folder entered, or one above the focus); each of its writes
// rebuilds `segments` and raises `layoutVersion`, both announced before `focusChanged`, also for
// the same node. The nodes and the segments announce every write; the others only a change.
class MapState : public QObject {
    Q_OBJECT

  public:
    using Segments = std::vector<SunburstSegment>;
    using OptionalKind = std::optional<FileKind>;
    using Visualization = AppModelTypes::Visualization;
    using ColorMode = AppModelTypes::ColorMode;
    using ListMode = AppModelTypes::ListMode;

    // clang-format off
    Q_PROPERTY(velmora::MapState::Visualization visualization READ visualization WRITE setVisualization NOTIFY visualizationChanged)
    Q_PROPERTY(velmora::MapState::ColorMode colorMode READ colorMode WRITE setColorMode NOTIFY colorModeChanged)
    Q_PROPERTY(velmora::MapState::ListMode listMode READ listMode WRITE setListMode NOTIFY listModeChanged)
    Q_PROPERTY(velmora::FileNode* focus READ focus NOTIFY focusChanged)
    Q_PROPERTY(velmora::FileNode* hovered READ hovered WRITE setHovered NOTIFY hoveredChanged)
    Q_PROPERTY(velmora::FileNode* selected READ selected WRITE setSelected NOTIFY selectedChanged)
    Q_PROPERTY(velmora::MapState::Segments segments READ segments NOTIFY segmentsChanged)
    Q_PROPERTY(qint64 layoutVersion READ layoutVersion NOTIFY layoutVersionChanged)
    Q_PROPERTY(velmora::MapState::OptionalKind kindFilter READ kindFilter WRITE setKindFilter NOTIFY kindFilterChanged)
    // clang-format on

    explicit MapState(QObject* parent = nullptr) : QObject(parent) {}

    Visualization visualization() const { return visualization_; }
    void setVisualization(Visualization value);
    ColorMode colorMode() const { return colorMode_; }
    void setColorMode(ColorMode value);
    ListMode listMode() const { return listMode_; }
    void setListMode(ListMode value);
    FileNode* focus() const { return focus_; }
    FileNode* hovered() const { return hovered_; }
    void setHovered(FileNode* node);
    FileNode* selected() const { return selected_; }
    void setSelected(FileNode* node);
    const Segments& segments() const { return segments_; }
    std::int64_t layoutVersion() const { return layoutVersion_; }
    const OptionalKind& kindFilter() const { return kindFilter_; }
    void setKindFilter(OptionalKind value);

    // Whether activating the node enters it: a folder; a package counts as a file here, selected
    // and never entered.
    static bool entersOnActivate(const FileNode& node);
    // The primary click: a file or package becomes the selection; a folder becomes the focus,
    // nothing selected.
    void activate(FileNode& node);
    // The node in view: a folder as the focus, nothing selected; a file or package selected in
    // its folder (the focus stays where the node has no folder).
    void showInMap(FileNode& node);
    // A new tree's root, or the root of the tree shown, becomes the focus; nothing for a node
    // that has a folder.
    void showRoot(FileNode& root);
    // `node` becomes the focus when it is the focus or a folder above it (a breadcrumb).
    void returnTo(FileNode& node);
    // The focus's folder becomes the focus; nothing at the root or without a focus.
    void zoomOut();
    // No focus (its tree is about to go).
    void clearFocus();
    // Recomputes `segments` from `focus` and raises `layoutVersion` by one (the tree changed
    // under the focus).
    void rebuildSegments();
    // Before `node` is detached: a focus inside it moves to its folder, a selection inside it
    // is dropped.
    void leave(FileNode& node);
    // The focus is `node` or lies inside it.
    bool isFocusWithin(const FileNode& node) const;

    // Colours (colorModeChanged, focusChanged). `tint` is a node's colour at a ring depth (1 for
    // the ring just outside the focus) in a branch (its top ancestor's index among the focus's
    // children); `rowTint` an item row's, by its branch when it lies directly in the focus and
    // one is given, else by its kind; `nodeTint` works out depth and branch from the focus.
    Tint tint(const FileNode& node, int depth, int branch) const;
    Tint rowTint(const FileNode& node, std::optional<int> colorIndex) const;
    Tint nodeTint(const FileNode& node) const;

  signals:
    void visualizationChanged();
    void colorModeChanged();
    void listModeChanged();
    void focusChanged();
    void hoveredChanged();
    void selectedChanged();
    void segmentsChanged();
    void layoutVersionChanged();
    void kindFilterChanged();

  private:
    // Tests set a view up on the folder they name.
    friend struct MapTestAccess;

    void setFocus(FileNode* node);
    void setLayoutVersion(std::int64_t value);

    Visualization visualization_ = Visualization::sunburst;
    ColorMode colorMode_ = ColorMode::byFolder;
    ListMode listMode_ = ListMode::contents;
    FileNode* focus_ = nullptr;
    FileNode* hovered_ = nullptr;
    FileNode* selected_ = nullptr;
    Segments segments_;
    std::int64_t layoutVersion_ = 0;
    OptionalKind kindFilter_;

    // `nodeTint` is asked for every drawn node: the focus's children's indexes are kept for
    // the layout version they were taken at.
    mutable std::unordered_map<const FileNode*, int> branchIndexes_;
    mutable std::int64_t branchIndexesVersion_ = -1;
    mutable const FileNode* branchIndexesFocus_ = nullptr;
};

}  // namespace velmora
