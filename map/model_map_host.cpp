/*
 * Passes the map's reads and operations straight to the application model and the model's signals
 * back to the map. The host keeps no state beyond the model reference, so a write goes down
 * through a setter and its news comes back through the signals connected in the constructor. The
 * two functions at the end build the map screen and the item menu, each over a host of its own.
 */
#include "map/model_map_host.hpp"

#include <QWidget>

#include "map/map_screen.hpp"
#include "map/node_menu.hpp"
#include "model/app_model.hpp"

namespace velmora {

ModelMapHost::ModelMapHost(AppModel& model, QObject* parent) : MapHost(parent), model_(model) {
    // Signal joined to signal: the host's fires whenever the model's does, with no slot between.
    // Qt drops the connections when either object is destroyed. A new model signal the map should
    // follow needs its own line here.
    connect(&model, &AppModel::rootChanged, this, &MapHost::rootChanged);
    connect(&model, &AppModel::focusChanged, this, &MapHost::focusChanged);
    connect(&model, &AppModel::hoveredChanged, this, &MapHost::hoveredChanged);
    connect(&model, &AppModel::selectedChanged, this, &MapHost::selectedChanged);
    connect(&model, &AppModel::segmentsChanged, this, &MapHost::segmentsChanged);
    connect(&model, &AppModel::layoutVersionChanged, this, &MapHost::layoutVersionChanged);
    connect(&model, &AppModel::kindFilterChanged, this, &MapHost::kindFilterChanged);
    connect(&model, &AppModel::colorModeChanged, this, &MapHost::colorModeChanged);
    connect(&model, &AppModel::visualizationChanged, this, &MapHost::visualizationChanged);
    connect(&model, &AppModel::listModeChanged, this, &MapHost::listModeChanged);
    connect(&model, &AppModel::searchTextChanged, this, &MapHost::searchTextChanged);
    connect(&model, &AppModel::searchResultsChanged, this, &MapHost::searchResultsChanged);
    connect(&model, &AppModel::largestFilesChanged, this, &MapHost::largestFilesChanged);
    connect(&model, &AppModel::progressChanged, this, &MapHost::progressChanged);
    connect(&model, &AppModel::scanDurationChanged, this, &MapHost::scanDurationChanged);
    connect(&model, &AppModel::deniedFoldersChanged, this, &MapHost::deniedFoldersChanged);
    connect(&model, &AppModel::trayChanged, this, &MapHost::trayChanged);
    connect(&model, &AppModel::volumesChanged, this, &MapHost::volumesChanged);
}

FileNode* ModelMapHost::root() const {
    return model_.root();
}
// Hands out a reference, which keeps nothing alive. A caller that needs the tree beyond a new scan
// must copy the shared pointer, as the item menu does.
const std::shared_ptr<ScanTree>& ModelMapHost::tree() const {
    return model_.tree();
}
FileNode* ModelMapHost::focus() const {
    return model_.focus();
}
// Emits nothing itself: views hear of the change only when the model announces it. The same holds
// for the other setters.
void ModelMapHost::setFocus(FileNode* node) {
    model_.setFocus(node);
}
FileNode* ModelMapHost::hovered() const {
    return model_.hovered();
}
void ModelMapHost::setHovered(FileNode* node) {
    model_.setHovered(node);
}
FileNode* ModelMapHost::selected() const {
    return model_.selected();
}
void ModelMapHost::setSelected(FileNode* node) {
    model_.setSelected(node);
}
const std::vector<SunburstSegment>& ModelMapHost::segments() const {
    return model_.segments();
}
std::int64_t ModelMapHost::layoutVersion() const {
    return model_.layoutVersion();
}
const std::optional<FileKind>& ModelMapHost::kindFilter() const {
    return model_.kindFilter();
}
// An empty optional is passed on like a kind, so the model sees the difference between no filter
// and a filter.
void ModelMapHost::setKindFilter(std::optional<FileKind> kind) {
    model_.setKindFilter(kind);
}
// The return type needs the `MapHost::` prefix because it stands before the class scope opens; the
// setter's parameter does not. The value is returned without a cast, so the model's type must
// convert to the host's by itself.
MapHost::ColorMode ModelMapHost::colorMode() const {
    return model_.colorMode();
}
void ModelMapHost::setColorMode(ColorMode mode) {
    model_.setColorMode(mode);
}
MapHost::Visualization ModelMapHost::visualization() const {
    return model_.visualization();
}
void ModelMapHost::setVisualization(Visualization visualization) {
    model_.setVisualization(visualization);
}
MapHost::ListMode ModelMapHost::listMode() const {
    return model_.listMode();
}
void ModelMapHost::setListMode(ListMode mode) {
    model_.setListMode(mode);
}
const QString& ModelMapHost::searchText() const {
    return model_.searchText();
}
void ModelMapHost::setSearchText(const QString& text) {
    model_.setSearchText(text);
}
// Takes no text, so the caller sets it through `setSearchText` first. This class does not start a
// search from that setter.
void ModelMapHost::runSearch() {
    model_.runSearch();
}
const MapHost::NodeList& ModelMapHost::searchResults() const {
    return model_.searchResults();
}
const MapHost::NodeList& ModelMapHost::largestFiles() const {
    return model_.largestFiles();
}
// A reference, not a snapshot: a caller that compares two moments must copy the state.
const ScanProgress::State& ModelMapHost::progress() const {
    return model_.progress();
}
double ModelMapHost::scanDuration() const {
    return model_.scanDuration();
}
std::int64_t ModelMapHost::deniedFolders() const {
    return model_.deniedFolders();
}
// The constructor relays no signal named for this count; the nearest is `deniedFoldersChanged`.
std::int64_t ModelMapHost::deniedOwnFolders() const {
    return model_.deniedOwnFolders();
}
// Can be empty, so callers must check before reading the volume.
std::optional<VolumeInfo> ModelMapHost::rootVolume() const {
    return model_.rootVolume();
}
Tint ModelMapHost::tint(const FileNode& node, int depth, int branch) const {
    return model_.tint(node, depth, branch);
}
Tint ModelMapHost::nodeTint(const FileNode& node) const {
    return model_.nodeTint(node);
}
Tint ModelMapHost::rowTint(const FileNode& node, std::optional<int> colorIndex) const {
    return model_.rowTint(node, colorIndex);
}
// Nothing is cached here, so each call asks the model again. A view that asks for many nodes per
// paint pays for each.
Insight ModelMapHost::classify(const FileNode& node) const {
    return model_.classify(node);
}
bool ModelMapHost::isInTray(const FileNode& node) const {
    return model_.isInTray(node);
}
// The result is the model's own answer, passed on so the caller can tell whether the item was
// added.
bool ModelMapHost::addToTray(FileNode& node, bool reportProtected) {
    return model_.addToTray(node, reportProtected);
}
void ModelMapHost::removeFromTray(FileNode& node) {
    model_.removeFromTray(node);
}
void ModelMapHost::explainProtection(FileNode& node) {
    model_.explainProtection(node);
}
void ModelMapHost::activate(FileNode& node) {
    model_.activate(node);
}
void ModelMapHost::showInMap(FileNode& node) {
    model_.showInMap(node);
}
void ModelMapHost::zoomOut() {
    model_.zoomOut();
}
void ModelMapHost::startScan(const std::string& path) {
    model_.startScan(path);
}
void ModelMapHost::showApp(const std::string& path) {
    model_.showApp(path);
}
void ModelMapHost::showPermissionAssistant() {
    // Only ever asks for the assistant; this class has no call that takes the request back.
    model_.setShowPermissionAssistant(true);
}

QWidget* makeMapScreen(AppModel& model, std::shared_ptr<ItemMenu> itemMenu, Clock clock,
                       QWidget* parent) {
    // Made without a parent, because the screen takes the host by reference and so has to come
    // second.
    auto* host = new ModelMapHost(model);
    auto* screen = new MapScreen(*host, std::move(itemMenu), std::move(clock), parent);
    // A child made after the screen's widgets goes after them, so none outlives its host.
    host->setParent(screen);
    return screen;
}

std::shared_ptr<ItemMenu> makeModelNodeMenu(AppModel& model, std::shared_ptr<Workspace> workspace) {
    // This host gets no QObject parent: the shared pointer is its only owner, and a parent would
    // delete it a second time. The menu thus does not depend on any screen, but the model must
    // outlive it.
    return std::make_shared<NodeMenu>(std::make_shared<ModelMapHost>(model), std::move(workspace));
}

}  // namespace velmora
