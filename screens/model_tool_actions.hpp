#pragma once

#include <functional>
#include <string>

#include "screens/tool_actions.hpp"

namespace velmora {

class AppModel;

// The tool screens' requests, answered by the application model and the desktop. The desktop
// services are injected so a test sees what would have been opened.
class ModelToolActions : public ToolActions {
  public:
    using Opener = std::function<void(const std::string& path)>;

    explicit ModelToolActions(AppModel& model, Opener openFolder = defaultOpenFolder(),
                              Opener revealItem = defaultRevealItem());

    static Opener defaultOpenFolder();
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
    void openFolder(const std::string& path) override;
    void revealItem(const std::string& path) override;
    void showItemMenu(FileNode& node, QPoint globalPosition) override;

  private:
    AppModel& model_;
    Opener openFolder_;
    Opener revealItem_;
};

}  // namespace velmora
