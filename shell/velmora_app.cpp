#include "shell/velmora_app.hpp"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QVBoxLayout>

#include "engine/system/preference_keys.hpp"
#include "engine/system/space_monitor.hpp"
#include "model/app_model.hpp"
#include "shell/alert_presenter.hpp"
#include "shell/app_commands.hpp"
#include "shell/commands.hpp"
#include "shell/folder_dialog_picker.hpp"
#include "shell/kit/display_text.hpp"
#include "shell/main_window.hpp"
#include "shell/window_list.hpp"

namespace velmora {

VelmoraApp::VelmoraApp(ModelEnvironment environment, ShellScreens screens, QObject* parent)
    : QObject(parent), screens_(std::move(screens)), windows_(std::make_unique<WindowList>()) {
    if (environment.preferences) {
        SpaceMonitor::registerDefaults(*environment.preferences);
    }
    if (!environment.folderPicker) {
        environment.folderPicker = std::make_shared<FolderDialogPicker>(
            [windows = windows_.get()]() -> QWidget* { return windows->mostRecentlyActive(); });
    }
    model_ = std::make_unique<AppModel>(std::move(environment));
    commands_ = std::make_unique<AppCommands>(*model_);
    alerts_ = std::make_unique<AlertPresenter>(*model_, *windows_, screens_);
    connect(commands_.get(), &AppCommands::settingsRequested, this, &VelmoraApp::showSettings);
    connect(commands_.get(), &AppCommands::aboutRequested, this, &VelmoraApp::showAbout);

    // Whether closing the last window quits is this object's rule, not Qt's.
    QApplication::setQuitOnLastWindowClosed(false);
}

VelmoraApp::~VelmoraApp() {
    // Windows first: they read the model until they are gone.
    for (QMainWindow* window : windows_->windows()) {
        delete window;
    }
    alerts_.reset();
    commands_.reset();
    model_.reset();
}

MainWindow* VelmoraApp::openMainWindow() {
    auto* window = new MainWindow(*model_, screens_, *windows_);
    window->setAttribute(Qt::WA_DeleteOnClose);
    commands_->installMenus(window);
    connect(
        window, &QObject::destroyed, this,
        [this] {
            if (windows_->windows().empty() && quitsAfterLastWindowClosed()) {
                QApplication::quit();
            }
        },
        Qt::QueuedConnection);
    window->show();
    return window;
}

bool VelmoraApp::quitsAfterLastWindowClosed() const {
    const bool showMenuBar =
        model_->environment().preferences->boolean(PreferenceKeys::showMenuBar);
    // The tray item is not part of this program yet, so no icon is ever shown.
    return velmora::quitsAfterLastWindowClosed(showMenuBar, false);
}

void VelmoraApp::showSettings() {
    auto* window = new QDialog(windows_->mostRecentlyActive());
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(uiText("Settings"));
    auto* layout = new QVBoxLayout(window);
    layout->addWidget(screens_.settings ? screens_.settings(*model_, window)
                                        : makeEmptyView(uiText("Settings"), "gearshape", window));
    window->resize(480, 360);
    window->show();
}

void VelmoraApp::showAbout() {
    QMessageBox box(windows_->mostRecentlyActive());
    box.setTextFormat(Qt::PlainText);
    box.setWindowTitle(uiText("About Velmora"));
    box.setText(QStringLiteral("Velmora %1").arg(QApplication::applicationVersion()));
    box.setInformativeText(uiText("A disk-space analyser."));
    box.setIconPixmap(QApplication::windowIcon().pixmap(64, 64));
    box.exec();
}

}  // namespace velmora
