#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "model/app_model.hpp"
#include "model/home_environment.hpp"
#include "model/model_fixture.hpp"
#include "platform/trash/trash.hpp"
#include "screens/cleanup_tray_view.hpp"
#include "shell/installed_screens.hpp"
#include "shell/main_window.hpp"
#include "shell/sidebar_view.hpp"
#include "shell/velmora_app.hpp"
#include "support/environment_override.hpp"
#include "support/files.hpp"

namespace velmora::testing {

// A whole program on a temporary home folder: two installers in Downloads (a safe suggestion),
// a package cache (one to review) and a document. Its Trash is the folder's own (XDG_DATA_HOME
// points inside it), so a cleanup never touches the real one. Background work runs when `settle`
// says so.
struct WindowCleanup {
    // `adjust` changes the environment before the program starts.
    explicit WindowCleanup(const std::function<void(ModelEnvironment&)>& adjust = {}) {
        write("Downloads/setup.iso", 11'000'000, 'a');
        write("Downloads/driver.pkg", 6'000'000, 'b');
        write(".npm/_cacache/blob", 11'000'000, 'c');
        write("Documents/notes.txt", 2'000, 'd');
        dataHome.emplace("XDG_DATA_HOME", fixture.folder / ".local/share");
        fixture.access = Permissions::Status::granted;
        ModelEnvironment environment = homeEnvironment(fixture);
        environment.trash = std::make_shared<const Trash>(TrashOwner::current());
        if (adjust) {
            adjust(environment);
        }
        app = std::make_unique<VelmoraApp>(environment, installedScreens());
        window = app->openMainWindow();
    }

    void write(const std::string& path, std::size_t bytes, char fill) const {
        writeFile(fixture.folder / path, std::string(bytes, fill));
    }

    void settle() {
        for (int i = 0; i < 5; ++i) {
            fixture.runner.drain();
            QCoreApplication::processEvents();
        }
    }

    QPushButton* button(QWidget* within, const char* name) const {
        return within->findChild<QPushButton*>(QString::fromLatin1(name));
    }

    CleanupTrayView* tray() const {
        return dynamic_cast<CleanupTrayView*>(
            window->sidebar()->findChild<QWidget*>(QStringLiteral("cleanupTray")));
    }

    std::string trashed(const std::string& name) const {
        return fixture.folder / (".local/share/Trash/files/" + name);
    }
    std::string trashInfo(const std::string& name) const {
        std::ifstream in(fixture.folder / (".local/share/Trash/info/" + name + ".trashinfo"));
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // The steps a user takes, with `capture` called after each: scan, the suggestions, "Add All
    // Safe Items", "Move to Trash" and its confirmation. False when a control was missing.
    bool run(const std::function<void(const char* step)>& capture) {
        AppModel& model = app->model();
        model.startScan(fixture.folder.path());
        settle();
        model.setTool(AppModel::Tool::suggestions);
        settle();
        capture("suggestions");
        QPushButton* addSafe = button(window->detail(), "addAllSafe");
        if (addSafe == nullptr) {
            return false;
        }
        addSafe->click();
        settle();
        capture("tray-filled");
        CleanupTrayView* panel = tray();
        if (panel == nullptr || button(panel, "moveToTrash") == nullptr) {
            return false;
        }
        button(panel, "moveToTrash")->click();
        settle();
        QMessageBox* box = panel->confirmation();
        if (box == nullptr) {
            return false;
        }
        capture("confirmation");
        button(box, "confirmMove")->click();
        settle();
        capture("done");
        return true;
    }

    ModelFixture fixture;
    std::optional<EnvironmentOverride> dataHome;
    std::unique_ptr<VelmoraApp> app;
    MainWindow* window = nullptr;
};

}  // namespace velmora::testing
