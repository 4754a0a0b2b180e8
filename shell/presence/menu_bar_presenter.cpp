/*
 * Prepares the tray panel's volume rows as display text and works out where the panel opens. The
 * position is first chosen from the icon or the pointer, then clamped to the screen.
 */
#include "shell/presence/menu_bar_presenter.hpp"

#include <algorithm>

#include "engine/system/volume_share.hpp"
#include "kit/display_text.hpp"
#include "kit/size_text.hpp"

namespace velmora {

MenuBarVolumeRow menuBarVolumeRow(const VolumeInfo& volume) {
    return {displayLine(volume.name),
            uiText("%1 free of %2", {bytesText(volume.available), bytesText(volume.total)}),
            usedShare(volume)};
}

QPoint trayPanelPosition(const QRect& iconGeometry, const QPoint& pointer, const QSize& panel,
                         const QRect& screen) {
    QPoint at;
    if (iconGeometry.isValid() && !iconGeometry.isEmpty()) {
        // QRect's bottom is its last row, hence the added 1: an icon at top 0 with height 24 has
        // bottom 23, and the panel starts at 24.
        at = QPoint(iconGeometry.left(), iconGeometry.bottom() + 1);
        // An icon in the lower half (a bottom panel) opens the panel above it.
        if (iconGeometry.center().y() > screen.center().y()) {
            at.setY(iconGeometry.top() - panel.height());
        }
    } else {
        at = pointer;
        if (pointer.y() > screen.center().y()) {
            at.setY(pointer.y() - panel.height());
        }
    }
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp
    // requires. On a screen from 0 to 1919 a panel 300 wide starts at 1620 at most; one wider than
    // the screen starts at its left edge.
    at.setX(std::clamp(at.x(), screen.left(),
                       std::max(screen.left(), screen.right() + 1 - panel.width())));
    at.setY(std::clamp(at.y(), screen.top(),
                       std::max(screen.top(), screen.bottom() + 1 - panel.height())));
    return at;
}

}  // namespace velmora
