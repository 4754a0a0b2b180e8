#pragma once

#include <map>

#include <QAction>
#include <QObject>

#include "model/app_model_types.hpp"
#include "shell/model_commands.hpp"

class QMainWindow;

namespace velmora {

// The menu commands, shared by every main window's menu bar: File ("Scan Folder…", "Scan
// Again", "Settings…", "Quit"), Go (the six tools with Ctrl+1…6, "Enclosing Folder") and Help
// ("About Velmora", "Check for Updates…"). Their enabling follows the model.
class AppCommands : public QObject {
    Q_OBJECT

  public:
    explicit AppCommands(ModelCommands model, QObject* parent = nullptr);

    // Adds the three menus, holding these commands, to `window`'s menu bar.
    void installMenus(QMainWindow* window);

    QAction* scanFolder() const { return scanFolder_; }
    QAction* scanAgain() const { return scanAgain_; }
    QAction* settings() const { return settings_; }
    QAction* quit() const { return quit_; }
    QAction* tool(AppModelTypes::Tool tool) const { return tools_.at(tool); }
    QAction* enclosingFolder() const { return enclosingFolder_; }
    QAction* about() const { return about_; }
    QAction* checkForUpdates() const { return checkForUpdates_; }

    // Re-reads the model's root and focus into the enabling.
    void updateEnabling();

  signals:
    void settingsRequested();
    void aboutRequested();

  private:
    QAction* makeAction(const QString& title, const QKeySequence& shortcut);

    ModelCommands model_;
    QAction* scanFolder_;
    QAction* scanAgain_;
    QAction* settings_;
    QAction* quit_;
    std::map<AppModelTypes::Tool, QAction*> tools_;
    QAction* enclosingFolder_;
    QAction* about_;
    QAction* checkForUpdates_;
};

}  // namespace velmora
