#pragma once

#include <QColor>
#include <QPalette>
#include <QString>

namespace velmora {

// What an item's tray control does, the one rule of every list, row and menu that offers it:
// an item in the tray (or inside an entry of it) comes out of it, whatever its protection, so
// the tray never holds what its rows cannot give back; otherwise a protected item explains why
// it stays; anything else goes in.
enum class TrayAction { remove, explain, add };
TrayAction trayAction(bool inTray, bool isProtected);

// How an item's tray button looks: while the item is in the tray (or inside an entry of it) the
// symbol "checkmark.circle.fill" in the success green with the tooltip "Remove from Cleanup",
// otherwise "plus.circle" in the secondary colour with "Add to Cleanup"; a protected item's
// button is "lock.circle" in the secondary colour, "Why can't I delete this?".
struct TrayButtonLook {
    const char* symbol;
    QString toolTip;
    bool tinted;  // drawn in the success green

    QColor color(const QPalette& palette) const;
};

TrayButtonLook trayButtonLook(bool inTray);
TrayButtonLook trayButtonLook(TrayAction action);

}  // namespace velmora
