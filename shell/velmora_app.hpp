#pragma once

#include <memory>

#include <QObject>

#include <QPointer>

#include "model/model_environment.hpp"
#include "shell/presence/menu_bar_presence.hpp"
#include "shell/presence/tray_host.hpp"
#include "shell/shell_screens.hpp"

namespace velmora {

class AlertCenter;
class AppCommands;
class AppModel;
class MainWindow;
class QtPresenceHost;
class StatusTray;
class Updater;
class WindowList;

// The application object. In order: registers the preference defaults, creates the one model
// (which loads the stores, lists volumes, checks access and starts its watching), then the
// commands, the alert presenter, the tray item and the updater; `launch` opens the first main
// window and runs the launch steps. It lives as long as the process runs; the model outlives
// every window.
class VelmoraApp : public QObject {
  public:
    // `environment` without a folder picker gets the dialog over the active main window.
    // `loginItem` is the one Settings and the first launch switch; null functions mean the
    // program's own autostart entry. `trayHost` is the desktop's tray; null means the real one.
    VelmoraApp(ModelEnvironment environment, ShellScreens screens, QObject* parent = nullptr,
               LoginItemControl loginItem = {}, std::unique_ptr<TrayHost> trayHost = nullptr);
    ~VelmoraApp() override;

    AppModel& model() { return *model_; }
    AppCommands& commands() { return *commands_; }
    WindowList& windows() { return *windows_; }
    AlertCenter& alerts() { return *alerts_; }

    // Opens a new main window with its menus and shows it.
    MainWindow* openMainWindow();

    // The launch: the first main window (not for a quiet login launch to the tray), the
    // presence's launch decision, the first-launch login item, then the updater.
    void launch(bool launchedAsLoginItem);

    // "Open Velmora": the first main window brought to the front, or a new one when none is
    // open.
    void activate();
    // "Scan Startup Disk": the main window first, then the scan of the startup volume (its saved
    // place when the bookmark resolves).
    void scanStartupDisk();
    void showSettings();
    // "Set Up Access…": a main window first when none is open, then the assistant on it.
    void openAccessAssistant();

    StatusTray& tray() { return *tray_; }
    MenuBarPresence& presence() { return *presence_; }
    Updater& updater() { return *updater_; }
    QWidget* settingsWindow() const { return settings_; }

    // Whether closing the last main window ends the program now: when "showMenuBar" is off,
    // and also when no tray icon is shown, so the program never lingers unreachable.
    bool quitsAfterLastWindowClosed() const;

  private:
    void showAbout();
    // After a main window or Settings is gone: quits when nothing is left to reach the program.
    void quitIfUnreachable();
    // Makes Settings a transient window of the most recently active main window, when it is
    // not one of a main window yet, so the window manager keeps it above that window.
    void keepSettingsAbove();

    ShellScreens screens_;
    std::unique_ptr<WindowList> windows_;
    std::unique_ptr<AppModel> model_;
    std::unique_ptr<AppCommands> commands_;
    std::unique_ptr<AlertCenter> alerts_;
    LoginItemControl loginItem_;
    std::unique_ptr<TrayHost> trayHost_;
    std::unique_ptr<QtPresenceHost> presenceHost_;
    std::unique_ptr<MenuBarPresence> presence_;
    std::unique_ptr<StatusTray> tray_;
    std::unique_ptr<Updater> updater_;
    QPointer<QWidget> settings_;
};

}  // namespace velmora
