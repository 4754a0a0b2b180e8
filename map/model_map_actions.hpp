#pragma once

#include <QObject>

#include <memory>

#include "map/map_parts.hpp"
#include "platform/clock.hpp"

class QWidget;

namespace velmora {

class AppModel;
class ItemMenu;
class Workspace;

// What leaves the map, done by the application model: the one place map/ binds to it. The model
// must outlive it.
class ModelMapActions final : public QObject, public MapActions {
  public:
    explicit ModelMapActions(AppModel& model, QObject* parent = nullptr);

    void activate(FileNode& node) override;
    void showInMap(FileNode& node) override;
    void search(const QString& text) override;
    bool addToTray(FileNode& node, bool reportProtected) override;
    void removeFromTray(FileNode& node) override;
    void explainProtection(FileNode& node) override;
    void startScan(const std::string& path) override;
    void showApp(const std::string& path) override;
    void showPermissionAssistant() override;

  private:
    AppModel& model_;
};

// The model's parts the map reads, with `actions` for what leaves it.
MapParts mapPartsOf(AppModel& model, MapActions& actions);

// The map screen over the model, its actions owned by the screen.
QWidget* makeMapScreen(AppModel& model, std::shared_ptr<ItemMenu> itemMenu, Clock clock,
                       QWidget* parent);

// The item menu of the model's views (the maps, the item list, the overview's and the tools'
// rows), over actions of its own.
std::shared_ptr<ItemMenu> makeModelNodeMenu(AppModel& model, std::shared_ptr<Workspace> workspace);

}  // namespace velmora
