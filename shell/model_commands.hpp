#pragma once

#include <functional>
#include <optional>
#include <string>

#include <QString>

#include "engine/system/bookmark_store.hpp"
#include "model/app_model_types.hpp"
#include "shell/commands.hpp"
#include "shell/sidebar_presenter.hpp"

class QObject;

namespace velmora {

class AppModel;
class FileNode;
class Places;
class ScanState;

// The shell's one binding to the application model: its widgets read and ask the model only
// here, or through the one part a widget binds to alone (`Places`, `ScanState`). Each `follow…`
// call names the model's announcements that change what one widget shows and calls `changed`
// on each, for as long as `receiver` lives. A value over the model, copied freely; the model
// must outlive every copy. Main thread only.
class ModelCommands {
  public:
    using Phase = AppModelTypes::Phase;
    using Tool = AppModelTypes::Tool;
    using ProtectedItem = AppModelTypes::ProtectedItem;

    explicit ModelCommands(AppModel& model) : model_(&model) {}

    // The model, handed on unread to the screens other layers bind (`ShellScreens`).
    AppModel& model() const { return *model_; }
    // The volumes and saved locations, for the sidebar and the tray icon.
    Places& places() const;
    // The running scan, for the scanning screen.
    ScanState& scanState() const;

    // The tool rows of the sidebar: the section shown, the row selected, the badges' inputs,
    // and whether the cleanup tray stands at the foot (once a scan is done). They change with
    // the phase, the tool, the root, the suggestions, the duplicates, the baseline's total and
    // the applications.
    std::optional<ToolsSection> toolsSection() const;
    std::optional<Tool> selectedTool() const;
    BadgeInputs badgeInputs() const;
    bool isScanDone() const;
    void followTools(QObject& receiver, const std::function<void()>& changed) const;

    // What the detail area shows and its backdrop's glow follows: the phase, the tool and the
    // map's focus.
    struct Shown {
        Phase phase;
        Tool tool;
        const FileNode* focus;
    };
    Shown shown() const;
    void followShown(QObject& receiver, const std::function<void()>& changed) const;

    // The menus' enabling, from the root and the focus.
    CommandEnabling commandEnabling() const;
    void followEnabling(QObject& receiver, const std::function<void()>& changed) const;

    // What is raised for the user: the error text, the protected item refused or explained,
    // the permission assistant. Closing one clears it in the model; closing the assistant also
    // drops a parked scan.
    const std::optional<QString>& errorMessage() const;
    void dismissError() const;
    const std::optional<ProtectedItem>& protectedItem() const;
    void dismissProtectedItem() const;
    bool showsPermissionAssistant() const;
    void closePermissionAssistant() const;
    void followAlerts(QObject& receiver, const std::function<void()>& changed) const;

    // Chooses a tool as the Go menu and the sidebar do: the current tool again changes nothing
    // and announces nothing.
    void chooseTool(Tool tool) const;
    // The folder dialog, then a scan of the chosen folder through the access gate.
    void chooseAndScan() const;
    // A new scan of the shown root at once, without the access gate; nothing without a root.
    void scanAgain() const;
    // A listed volume or a saved location, through the access gate.
    void scanVolume(const std::string& url) const;
    void scanSavedLocation(const SavedLocation& location) const;
    // The focus's folder becomes the focus; nothing at the root.
    void showEnclosingFolder() const;

  private:
    AppModel* model_;
};

}  // namespace velmora
