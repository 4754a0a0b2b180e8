#pragma once

#include <memory>

#include <QObject>

#include "model/model_environment.hpp"
#include "shell/shell_screens.hpp"

namespace velmora {

class AlertPresenter;
class AppCommands;
class AppModel;
class MainWindow;
class WindowList;

// The application object. In order: registers the preference defaults, creates the one model
// (which loads the stores, lists volumes, checks access and starts its watching), then the
// commands, the alert presenter and the first main window. It lives as long as the process
// runs; the model outlives every window.
class VelmoraApp : public QObject {
  public:
    // `environment` without a folder picker gets the dialog over the active main window.
    VelmoraApp(ModelEnvironment environment, ShellScreens screens, QObject* parent = nullptr);
    ~VelmoraApp() override;

    AppModel& model() { return *model_; }
    AppCommands& commands() { return *commands_; }
    WindowList& windows() { return *windows_; }
    AlertPresenter& alerts() { return *alerts_; }

    // Opens a new main window with its menus and shows it.
    MainWindow* openMainWindow();

    // Whether closing the last main window ends the program now: when "showMenuBar" is off,
    // and also when no tray icon is shown, so the program never lingers unreachable.
    bool quitsAfterLastWindowClosed() const;

  private:
    void showSettings();
    void showAbout();

    ShellScreens screens_;
    std::unique_ptr<WindowList> windows_;
    std::unique_ptr<AppModel> model_;
    std::unique_ptr<AppCommands> commands_;
    std::unique_ptr<AlertPresenter> alerts_;
};

}  // namespace velmora
