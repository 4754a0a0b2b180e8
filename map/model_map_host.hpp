#pragma once

#include <memory>

#include "map/map_host.hpp"
#include "platform/clock.hpp"

class QWidget;

namespace velmora {

class AppModel;
class ItemMenu;
class Workspace;

// The map's binding to the application model: every read and operation of `MapHost` is the
// model's own, and every model signal the map follows is passed on as it comes. The model must
// outlive it.
class ModelMapHost final : public MapHost {
  public:
    explicit ModelMapHost(AppModel& model, QObject* parent = nullptr);

    FileNode* root() const override;
    const std::shared_ptr<ScanTree>& tree() const override;
    FileNode* focus() const override;
    void setFocus(FileNode* node) override;
    FileNode* hovered() const override;
    void setHovered(FileNode* node) override;
    FileNode* selected() const override;
    void setSelected(FileNode* node) override;
    const std::vector<SunburstSegment>& segments() const override;
    std::int64_t layoutVersion() const override;
    const std::optional<FileKind>& kindFilter() const override;
    void setKindFilter(std::optional<FileKind> kind) override;
    ColorMode colorMode() const override;
    void setColorMode(ColorMode mode) override;
    Visualization visualization() const override;
    void setVisualization(Visualization visualization) override;
    ListMode listMode() const override;
    void setListMode(ListMode mode) override;
    const QString& searchText() const override;
    void setSearchText(const QString& text) override;
    void runSearch() override;
    const NodeList& searchResults() const override;
    const NodeList& largestFiles() const override;
    const ScanProgress::State& progress() const override;
    double scanDuration() const override;
    std::int64_t deniedFolders() const override;
    std::int64_t deniedOwnFolders() const override;
    std::optional<VolumeInfo> rootVolume() const override;
    Tint tint(const FileNode& node, int depth, int branch) const override;
    Tint nodeTint(const FileNode& node) const override;
    Tint rowTint(const FileNode& node, std::optional<int> colorIndex) const override;
    Insight classify(const FileNode& node) const override;
    bool isInTray(const FileNode& node) const override;
    bool addToTray(FileNode& node, bool reportProtected) override;
    void removeFromTray(FileNode& node) override;
    void explainProtection(FileNode& node) override;
    void activate(FileNode& node) override;
    void showInMap(FileNode& node) override;
    void zoomOut() override;
    void startScan(const std::string& path) override;
    void showApp(const std::string& path) override;
    void showPermissionAssistant() override;

  private:
    AppModel& model_;
};

// The map screen over the model, its binding owned by the screen.
QWidget* makeMapScreen(AppModel& model, std::shared_ptr<ItemMenu> itemMenu, Clock clock,
                       QWidget* parent);

// The item menu of the model's views (the maps, the item list, the overview's and the tools'
// rows), over a binding of its own.
std::shared_ptr<ItemMenu> makeModelNodeMenu(AppModel& model, std::shared_ptr<Workspace> workspace);

}  // namespace velmora
