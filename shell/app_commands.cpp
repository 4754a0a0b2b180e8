/*
 * Creates one set of QAction objects and hangs the same objects in the menus of each window it is
 * given, so a change of enabling shows in all of them together. Scanning and navigation call into
 * ModelCommands, while settings and about are only re-emitted as signals for a listener to handle.
 * Enabling is recomputed from the model whenever followEnabling reports a change.
 */
#include "shell/app_commands.hpp"

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>

#include "kit/display_text.hpp"

namespace velmora {

AppCommands::AppCommands(ModelCommands model, QObject* parent) : QObject(parent), model_(model) {
    scanFolder_ = makeAction(uiText("Scan Folder…"), QKeySequence(Qt::CTRL | Qt::Key_O));
    connect(scanFolder_, &QAction::triggered, this, [this] { model_.chooseAndScan(); });

    // A new scan of the same place at once, without the access gate.
    scanAgain_ = makeAction(uiText("Scan Again"), QKeySequence(Qt::CTRL | Qt::Key_R));
    connect(scanAgain_, &QAction::triggered, this, [this] { model_.scanAgain(); });

    settings_ = makeAction(uiText("Settings…"), QKeySequence(Qt::CTRL | Qt::Key_Comma));
    settings_->setMenuRole(QAction::PreferencesRole);
    connect(settings_, &QAction::triggered, this, &AppCommands::settingsRequested);

    quit_ = makeAction(uiText("Quit"), QKeySequence(Qt::CTRL | Qt::Key_Q));
    quit_->setMenuRole(QAction::QuitRole);
    // Queued, so quitting starts from the event loop after the menu's own handling of the click
    // has returned.
    connect(quit_, &QAction::triggered, qApp, &QApplication::quit, Qt::QueuedConnection);

    for (const GoMenuItem& item : goMenuItems()) {
        QAction* action = makeAction(item.title, item.shortcut);
        // The lambda outlives the loop's items, so it captures a copy of the tool.
        const AppModelTypes::Tool tool = item.tool;
        connect(action, &QAction::triggered, this, [this, tool] { model_.chooseTool(tool); });
        tools_[tool] = action;
    }
    enclosingFolder_ = makeAction(uiText("Enclosing Folder"), QKeySequence(Qt::ALT | Qt::Key_Up));
    connect(enclosingFolder_, &QAction::triggered, this, [this] { model_.showEnclosingFolder(); });

    about_ = makeAction(uiText("About Velmora"), {});
    about_->setMenuRole(QAction::AboutRole);
    connect(about_, &QAction::triggered, this, &AppCommands::aboutRequested);
    // Updates need a signing key built into the program; without one the item shows, disabled.
    checkForUpdates_ = makeAction(uiText("Check for Updates…"), {});
    checkForUpdates_->setEnabled(false);

    model_.followEnabling(*this, [this] { updateEnabling(); });
    // Sets the starting state; with the subscription alone the actions would stay at QAction's
    // default, enabled, until the first change.
    updateEnabling();
}

QAction* AppCommands::makeAction(const QString& title, const QKeySequence& shortcut) {
    // The actions are children of this object; menus that list them don't own them, so closing a
    // window leaves them alive for the others.
    auto* action = new QAction(title, this);
    if (!shortcut.isEmpty()) {
        action->setShortcut(shortcut);
        // Qt's default context ties a shortcut to the window holding the action; this one works
        // from the application's other windows too.
        action->setShortcutContext(Qt::ApplicationShortcut);
    }
    return action;
}

void AppCommands::updateEnabling() {
    const CommandEnabling enabling = model_.commandEnabling();
    scanFolder_->setEnabled(enabling.scanFolder);
    scanAgain_->setEnabled(enabling.scanAgain);
    for (const auto& [tool, action] : tools_) {
        action->setEnabled(enabling.tools);
    }
    enclosingFolder_->setEnabled(enabling.enclosingFolder);
}

void AppCommands::installMenus(QMainWindow* window) {
    QMenuBar* bar = window->menuBar();
    QMenu* file = bar->addMenu(uiText("&File"));
    file->addAction(scanFolder_);
    file->addAction(scanAgain_);
    file->addSeparator();
    file->addAction(settings_);
    file->addSeparator();
    file->addAction(quit_);

    QMenu* go = bar->addMenu(uiText("&Go"));
    for (const AppModelTypes::Tool tool : AppModelTypes::allTools) {
        // at() throws for a missing tool; the constructor filled the map from goMenuItems(), which
        // walks the same allTools list.
        go->addAction(tools_.at(tool));
    }
    go->addSeparator();
    go->addAction(enclosingFolder_);

    QMenu* help = bar->addMenu(uiText("&Help"));
    help->addAction(about_);
    help->addAction(checkForUpdates_);
}

}  // namespace velmora
