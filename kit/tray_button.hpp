#pragma once

#include <QColor>
#include <QPalette>
#include <QString>

namespace velmora {

// How an item's tray button looks: while the item is in the tray (or inside an entry of it) the
// symbol "checkmark.circle.fill" in the success green with the tooltip "Remove from Cleanup",
// otherwise "plus.circle" in the secondary colour with "Add to Cleanup".
struct TrayButtonLook {
    const char* symbol;
    QString toolTip;
    bool tinted;  // drawn in the success green

    QColor color(const QPalette& palette) const;
};

TrayButtonLook trayButtonLook(bool inTray);

}  // namespace velmora
