#pragma once

#include <functional>
#include <memory>
#include <string>

#include "screens/tool_actions.hpp"

namespace velmora {

class AppModel;
class ItemMenu;
class Workspace;

// The tool screens' requests, answered by the application model and the desktop. The desktop
// is the program's one injected `Workspace`, so a test sees what would have been opened.
class ModelToolActions : public ToolActions {
  public:
    // `itemMenu` is what a secondary click on an item shows, and `workspace` reveals items and
    // shows the Trash; either does nothing when null.
    explicit ModelToolActions(AppModel& model, std::shared_ptr<ItemMenu> itemMenu = nullptr,
                              std::shared_ptr<Workspace> workspace = nullptr);

    void showInMap(FileNode& node) override;
    bool addToTray(FileNode& node, bool reportProtected) override;
    void removeFromTray(FileNode& node) override;
    void selectExtraCopies() override;
    void clearTray() override;
    void moveTrayToTrash() override;
    void addPathsToTray(const std::vector<std::string>& paths) override;
    void startDuplicateSearch() override;
    void cancelDuplicates() override;
    void openTrash(const std::string& folder) override;
    void revealItem(const std::string& path) override;
    void showItemMenu(FileNode& node, QPoint globalPosition) override;

  private:
    AppModel& model_;
    std::shared_ptr<ItemMenu> itemMenu_;
    std::shared_ptr<Workspace> workspace_;
};

}  // namespace velmora
