#include "shell/velmora_app.hpp"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include "engine/system/preference_keys.hpp"
#include "engine/system/space_monitor.hpp"
#include "kit/display_text.hpp"
#include "kit/focus_ring.hpp"
#include "kit/message_box_text.hpp"
#include "model/app_model.hpp"
#include "shell/alert_center.hpp"
#include "shell/app_commands.hpp"
#include "shell/commands.hpp"
#include "shell/folder_dialog_picker.hpp"
#include "shell/main_window.hpp"
#include "shell/presence/qt_presence_host.hpp"
#include "shell/presence/settings_view.hpp"
#include "shell/presence/status_tray.hpp"
#include "shell/presence/tray_host.hpp"
#include "shell/presence/updater.hpp"
#include "shell/sidebar_view.hpp"
#include "shell/window_list.hpp"

namespace velmora {

VelmoraApp::VelmoraApp(ModelEnvironment environment, ShellScreens screens, QObject* parent,
                       LoginItemControl loginItem, std::unique_ptr<TrayHost> trayHost)
    : QObject(parent),
      screens_(std::move(screens)),
      windows_(std::make_unique<WindowList>()),
      loginItem_(loginItem.status ? std::move(loginItem)
                                  : LoginItemControl::of(LoginItem::forThisProgram())),
      trayHost_(trayHost ? std::move(trayHost) : std::make_unique<DesktopTrayHost>()) {
    if (environment.preferences) {
        SpaceMonitor::registerDefaults(*environment.preferences);
    }
    if (!environment.folderPicker) {
        environment.folderPicker = std::make_shared<FolderDialogPicker>(
            [windows = windows_.get()]() -> QWidget* { return windows->mostRecentlyActive(); });
    }
    model_ = std::make_unique<AppModel>(std::move(environment));
    commands_ = std::make_unique<AppCommands>(ModelCommands(*model_));
    alerts_ = std::make_unique<AlertCenter>(ModelCommands(*model_), *windows_, screens_);
    connect(commands_.get(), &AppCommands::settingsRequested, this, &VelmoraApp::showSettings);
    connect(commands_.get(), &AppCommands::aboutRequested, this, &VelmoraApp::showAbout);

    tray_ = std::make_unique<StatusTray>(
        model_->places(),
        MenuBarActions{[this] { activate(); }, [this] { scanStartupDisk(); },
                       [this] { showSettings(); }, [] { QApplication::quit(); }},
        [this] { return model_->environment().preferences->boolean(PreferenceKeys::showMenuBar); },
        screens_.programMark, [host = trayHost_.get()] { return host->available(); });
    tray_->sync();
    presenceHost_ = std::make_unique<QtPresenceHost>(QtPresenceHost::Actions{
        [this] { return tray_->shown(); },
        [this] { return model_->environment().preferences->boolean(PreferenceKeys::showMenuBar); },
        [this] { openMainWindow(); }, [this] { activate(); }});
    presence_ = std::make_unique<MenuBarPresence>(*presenceHost_);
    presenceHost_->watch(*presence_);
    // A panel that starts after the program, restarts or goes away: the icon follows it.
    connect(trayHost_.get(), &TrayHost::changed, this, [this] {
        const bool wasShown = tray_->shown();
        tray_->sync();
        if (tray_->shown() != wasShown) {
            presence_->trayChanged();
        }
    });

    // No update service is built in yet, so a key alone starts nothing.
    updater_ = std::make_unique<Updater>(builtUpdaterPublicKey(), Updater::BackendFactory());
    commands_->checkForUpdates()->setEnabled(updater_->canCheck());
    connect(updater_.get(), &Updater::canCheckChanged, commands_->checkForUpdates(),
            &QAction::setEnabled);
    connect(commands_->checkForUpdates(), &QAction::triggered, updater_.get(),
            &Updater::checkForUpdates);

    // Whether closing the last window quits is this object's rule, not Qt's.
    QApplication::setQuitOnLastWindowClosed(false);
}

VelmoraApp::~VelmoraApp() {
    // Windows first: they read the model until they are gone.
    delete settings_;
    for (QMainWindow* window : windows_->windows()) {
        delete window;
    }
    trayHost_.reset();
    presenceHost_.reset();
    tray_.reset();
    alerts_.reset();
    commands_.reset();
    model_.reset();
}

MainWindow* VelmoraApp::openMainWindow() {
    auto* window = new MainWindow(ModelCommands(*model_), screens_, *windows_);
    // The presence tells main windows apart by this name.
    window->setObjectName(QStringLiteral("main"));
    window->setAttribute(Qt::WA_DeleteOnClose);
    commands_->installMenus(window);
    connect(window, &QObject::destroyed, this, &VelmoraApp::quitIfUnreachable,
            Qt::QueuedConnection);
    // Settings open without a main window (opened from the tray, or its window closed) goes
    // with the new one.
    connect(window, &QObject::destroyed, this, &VelmoraApp::keepSettingsAbove,
            Qt::QueuedConnection);
    window->show();
    keepSettingsAbove();
    return window;
}

void VelmoraApp::quitIfUnreachable() {
    // A tray whose host stopped shows nothing: its icon goes, and with it the last way back.
    tray_->sync();
    if (windows_->windows().empty() && !settings_ && quitsAfterLastWindowClosed()) {
        QApplication::quit();
    }
}

bool VelmoraApp::quitsAfterLastWindowClosed() const {
    const bool showMenuBar =
        model_->environment().preferences->boolean(PreferenceKeys::showMenuBar);
    return velmora::quitsAfterLastWindowClosed(showMenuBar, tray_->shown());
}

void VelmoraApp::launch(bool launchedAsLoginItem) {
    // A login launch to the tray shows no window at all, rather than one that closes at once;
    // while it waits for a tray that has not come up yet, it shows none either (the presence
    // opens one if the wait ends without a tray).
    if (!(launchedAsLoginItem && presenceHost_->trayWanted())) {
        openMainWindow();
    }
    presence_->setUp(launchedAsLoginItem);
    setUpOpenAtLogin(*model_->environment().preferences, loginItem_);
    updater_->start();
}

void VelmoraApp::activate() {
    const std::vector<QMainWindow*> open = windows_->windows();
    QMainWindow* window = open.empty() ? openMainWindow() : open.front();
    if (window->isMinimized()) {
        window->showNormal();
    }
    window->show();
    window->raise();
    window->activateWindow();
}

void VelmoraApp::scanStartupDisk() {
    const std::optional<VolumeInfo> volume = model_->startupVolume();
    activate();
    if (volume) {
        model_->scanVolume(volume->url);
    }
}

void VelmoraApp::openAccessAssistant() {
    if (windows_->windows().empty()) {
        openMainWindow();
    }
    model_->setShowPermissionAssistant(true);
    activate();
}

void VelmoraApp::keepSettingsAbove() {
    QMainWindow* main = windows_->mostRecentlyActive();
    if (!settings_ || main == nullptr || main->windowHandle() == nullptr) {
        return;
    }
    // A transient window is what window managers keep above the window it belongs to, so a
    // click into the main window never hides Settings behind it. Settings stays a window of
    // its own for the rest: it has no parent widget, so it outlives every main window.
    static_cast<void>(settings_->winId());
    QWindow* own = settings_->windowHandle();
    if (own->transientParent() != nullptr) {
        return;
    }
    own->setTransientParent(main->windowHandle());
    if (settings_->isVisible()) {
        // X11 window managers read the window it belongs to when it is mapped.
        settings_->hide();
        settings_->show();
    }
}

void VelmoraApp::showSettings() {
    if (settings_) {
        keepSettingsAbove();
        settings_->show();
        settings_->raise();
        settings_->activateWindow();
        return;
    }
    // A window of its own, not a child of a main window: it stays when they all close.
    auto* window = new QDialog(nullptr);
    window->setObjectName(QStringLiteral("settings"));
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(uiText("Settings"));
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(new SettingsView(
        model_->environment().preferences, loginItem_,
        {[this] {
             tray_->sync();
             presence_->updateActivationPolicy();
         },
         [this] { openAccessAssistant(); }, [this] { return trayHost_->available(); }},
        QApplication::applicationVersion(), window));
    connect(window, &QObject::destroyed, this, &VelmoraApp::quitIfUnreachable,
            Qt::QueuedConnection);
    settings_ = window;
    keepSettingsAbove();
    window->show();
    // A window without a parent is placed wherever the desktop likes; the menu that opened it
    // hands the focus back to the main window once it closes, which would leave Settings
    // behind. Raised again after that, it comes and stays in front.
    window->raise();
    window->activateWindow();
    QTimer::singleShot(0, window, [window] {
        window->raise();
        window->activateWindow();
    });
}

void VelmoraApp::showAbout() {
    QMessageBox box(windows_->mostRecentlyActive());
    box.setTextFormat(Qt::PlainText);
    box.setText(QStringLiteral("Velmora %1").arg(QApplication::applicationVersion()));
    box.setInformativeText(uiText("A disk-space analyser."));
    box.setIconPixmap(QApplication::windowIcon().pixmap(64, 64));
    setFittingTitle(box, uiText("About Velmora"));
    ringEveryControl(box);
    box.exec();
}

}  // namespace velmora
