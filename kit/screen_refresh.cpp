/*
 * Runs a screen's full rebuilds and lighter tray refreshes, either coalesced or at once, with the
 * keyboard focus kept around both.
 */
#include "kit/screen_refresh.hpp"

#include "kit/kept_focus.hpp"

namespace velmora {

ScreenRefresh::ScreenRefresh(QWidget& screen, std::function<void()> rebuild,
                             std::function<void()> trayRefresh)
    : screen_(screen),
      rebuildScreen_(std::move(rebuild)),
      refreshTray_(std::move(trayRefresh)),
      rebuild_([this] { rebuildNow(); }),
      tray_([this] { runTray(); }) {}

void ScreenRefresh::requestRebuild() {
    // A tray refresh waiting before the rebuild would read what the rebuild replaces.
    tray_.cancel();
    rebuild_.request();
}

void ScreenRefresh::requestTray() {
    if (!refreshTray_) {
        requestRebuild();
        return;
    }
    if (!rebuild_.isPending()) {
        tray_.request();
    }
}

void ScreenRefresh::rebuildNow() {
    // Called directly, this may overtake a queued rebuild, which would only repeat the work.
    rebuild_.cancel();
    tray_.cancel();
    // Stands before the callback and lives until the function returns, so its scope spans the
    // whole replacement of the controls.
    const KeptFocus kept(screen_);
    rebuildScreen_();
}

void ScreenRefresh::runTray() {
    const KeptFocus kept(screen_);
    refreshTray_();
}

}  // namespace velmora
