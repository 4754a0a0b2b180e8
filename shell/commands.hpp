#pragma once

#include <vector>

#include <QKeySequence>
#include <QString>

#include "model/app_model_types.hpp"

namespace velmora {

// Which menu commands are enabled. "Scan Folder…" always is; "Scan Again" and the six tools
// need a finished scan's root (so they are off before a scan and while one runs); "Enclosing
// Folder" needs a focus with a parent.
struct CommandEnabling {
    bool scanFolder = true;
    bool scanAgain = false;
    bool tools = false;
    bool enclosingFolder = false;

    static CommandEnabling of(bool hasRoot, bool focusHasParent);
};

// One tool item of the Go menu: its title and Ctrl+<position>, in the order of the tool list.
struct GoMenuItem {
    AppModelTypes::Tool tool;
    QString title;
    QKeySequence shortcut;
};

std::vector<GoMenuItem> goMenuItems();

// Closing the last main window quits unless the program stays reachable from the system tray:
// the "showMenuBar" preference is on and the tray icon is actually shown.
bool quitsAfterLastWindowClosed(bool showMenuBar, bool trayIconShown);

}  // namespace velmora
