#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include "engine/system/volume_info.hpp"

namespace velmora {

// One volume row of the tray panel.
struct MenuBarVolumeRow {
    QString name;    // display-safe, one line
    QString detail;  // "<available> free of <total>"
    double usedFraction = 0;
    friend bool operator==(const MenuBarVolumeRow&, const MenuBarVolumeRow&) = default;
};

MenuBarVolumeRow menuBarVolumeRow(const VolumeInfo& volume);

// Where the panel opens: under the tray icon (above it when the icon sits at the bottom of the
// screen), else at the pointer when the tray gives the icon no geometry; kept on `screen`.
QPoint trayPanelPosition(const QRect& iconGeometry, const QPoint& pointer, const QSize& panel,
                         const QRect& screen);

}  // namespace velmora
