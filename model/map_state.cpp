/*
 * Holds what the map shows and how it is coloured: the focus, hover and selection, the display
 * modes, and the segments built from the focus. Navigation goes through setFocus, which rebuilds
 * the segments and raises the layout version. The colouring of single nodes relies on that version
 * to know when its table of branch positions is out of date.
 */
#include "model/map_state.hpp"

#include <numbers>

#include "model/node_tint.hpp"
#include "model/store_on_change.hpp"

namespace velmora {

using detail::storeOnChange;

namespace {

// The node is `ancestor` or lies inside it.
bool isWithin(const FileNode* node, const FileNode& ancestor) {
    // A null start gives false, so callers treat an absent focus or selection as lying outside the
    // node.
    for (; node != nullptr; node = node->parent()) {
        if (node == &ancestor) {
            return true;
        }
    }
    return false;
}

}  // namespace

void MapState::setVisualization(Visualization value) {
    if (storeOnChange(visualization_, value)) {
        emit visualizationChanged();
    }
}
void MapState::setColorMode(ColorMode value) {
    if (storeOnChange(colorMode_, value)) {
        emit colorModeChanged();
    }
}
void MapState::setListMode(ListMode value) {
    if (storeOnChange(listMode_, value)) {
        emit listModeChanged();
    }
}
// There is no comparison with the old focus: setting the same node again rebuilds the segments
// too. The segment and version signals go out before focusChanged, with focus_ already new.
void MapState::setFocus(FileNode* node) {
    focus_ = node;
    rebuildSegments();
    emit focusChanged();
}
void MapState::setHovered(FileNode* node) {
    hovered_ = node;
    emit hoveredChanged();
}
void MapState::setSelected(FileNode* node) {
    selected_ = node;
    emit selectedChanged();
}
void MapState::setLayoutVersion(std::int64_t value) {
    if (storeOnChange(layoutVersion_, value)) {
        emit layoutVersionChanged();
    }
}
void MapState::setKindFilter(OptionalKind value) {
    if (storeOnChange(kindFilter_, value)) {
        emit kindFilterChanged();
    }
}

void MapState::rebuildSegments() {
    Segments segments;
    // A null or empty focus leaves the segments empty, yet the version still rises, so positions
    // cached for the earlier layout no longer match.
    if (focus_ != nullptr && focus_->size() >= 1) {
        SunburstSegment::build(*focus_, 1, 0, segments, 0, 2 * std::numbers::pi);
    }
    segments_ = std::move(segments);
    emit segmentsChanged();
    setLayoutVersion(layoutVersion_ + 1);
}

bool MapState::entersOnActivate(const FileNode& node) {
    return node.isDirectory() && !node.isPackage();
}

void MapState::activate(FileNode& node) {
    if (!entersOnActivate(node)) {
        setSelected(&node);
        return;
    }
    setFocus(&node);
    setSelected(nullptr);
}

void MapState::showInMap(FileNode& node) {
    if (entersOnActivate(node)) {
        setFocus(&node);
        setSelected(nullptr);
        return;
    }
    // A file or package does not become the focus here; its parent does. A node without a parent
    // keeps the present focus, which is still rebuilt.
    setFocus(node.parent() != nullptr ? node.parent() : focus_);
    setSelected(&node);
}

void MapState::showRoot(FileNode& root) {
    if (root.parent() == nullptr) {
        setFocus(&root);
    }
}

void MapState::returnTo(FileNode& node) {
    // Moves only upwards or stays: a node that is neither the focus nor above it is ignored.
    if (isWithin(focus_, node)) {
        setFocus(&node);
    }
}

void MapState::clearFocus() {
    setFocus(nullptr);
}

void MapState::zoomOut() {
    if (focus_ != nullptr && focus_->parent() != nullptr) {
        setFocus(focus_->parent());
    }
}

// Call it while the node is still attached, since both the walk up from the focus and the new
// focus depend on parent links. For the root the focus becomes null.
void MapState::leave(FileNode& node) {
    if (isWithin(focus_, node)) {
        setFocus(node.parent());
    }
    if (isWithin(selected_, node)) {
        setSelected(nullptr);
    }
}

bool MapState::isFocusWithin(const FileNode& node) const {
    return isWithin(focus_, node);
}

Tint MapState::tint(const FileNode& node, int depth, int branch) const {
    const Tint base =
        colorMode_ == ColorMode::byKind ? kindTint(node.dominantKind()) : paletteTint(branch);
    return fadedTint(base, depth);
}

Tint MapState::rowTint(const FileNode& node, std::optional<int> colorIndex) const {
    // A node without a parent while there is no focus also passes the parent test.
    if (colorMode_ == ColorMode::byFolder && colorIndex && node.parent() == focus_) {
        return tint(node, 1, *colorIndex);
    }
    return kindTint(node.dominantKind());
}

Tint MapState::nodeTint(const FileNode& node) const {
    const Tint kindColor = kindTint(node.dominantKind());
    if (colorMode_ == ColorMode::byKind || focus_ == nullptr) {
        return kindColor;
    }
    int depth = 1;
    const FileNode* top = &node;
    // Climbs to the focus's child that holds the node. With the focus at /a, the node /a/b/c/d
    // climbs from d to b, reaches depth 3 and takes b's branch colour. The focus itself, or a node
    // outside it, runs out of parents and gets its kind colour.
    while (top->parent() != focus_) {
        if (top->parent() == nullptr) {
            return kindColor;
        }
        top = top->parent();
        ++depth;
    }
    // Filled once per focus and layout version, so tinting many nodes does not scan the children
    // each time. A change to the focus's children must raise the version, as rebuildSegments does,
    // or old positions are used.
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

}  // namespace velmora
