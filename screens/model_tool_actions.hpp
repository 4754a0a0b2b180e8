#pragma once

#include <functional>
#include <memory>
#include <string>

#include "screens/tool_actions.hpp"

namespace velmora {

class AppModel;
class ItemMenu;

// The tool screens' requests, answered by the application model and the desktop. The desktop
// services are injected so a test sees what would have been opened.
class ModelToolActions : public ToolActions {
  public:
    using Opener = std::function<void(const std::string& path)>;

    // `itemMenu` is what a secondary click on an item shows; none when null.
    explicit ModelToolActions(AppModel& model, std::shared_ptr<ItemMenu> itemMenu = nullptr,
                              Opener openTrash = defaultOpenTrash(),
                              Opener revealItem = defaultRevealItem());

    static Opener defaultOpenTrash();
    static Opener defaultRevealItem();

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
    Opener openTrash_;
    Opener revealItem_;
};

}  // namespace velmora
