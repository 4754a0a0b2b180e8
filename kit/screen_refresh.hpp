#pragma once

#include <functional>

#include <QObject>
#include <QWidget>

#include "kit/coalesced_refresh.hpp"

namespace velmora {

// How a screen follows the model, in one place: a full rebuild, coalesced to the next turn of the
// event loop; a lighter refresh of what the cleanup tray changes (its marks), coalesced the same
// way; and a rebuild at once, for a new tree whose old nodes must not be shown a moment longer.
// A rebuild brings the tray along, so it supersedes a tray refresh asked for before or after it
// in the same turn. Whatever runs keeps the keyboard's place on the screen (`KeptFocus`): the
// focused control, or the next one when it went, and a list's current row.
// It belongs to the screen (a member), so it never runs after the screen is gone.
class ScreenRefresh {
  public:
    // `trayRefresh` empty: a tray change rebuilds the whole screen.
    ScreenRefresh(QWidget& screen, std::function<void()> rebuild,
                  std::function<void()> trayRefresh = {});
    ScreenRefresh(const ScreenRefresh&) = delete;
    ScreenRefresh& operator=(const ScreenRefresh&) = delete;
    ~ScreenRefresh() = default;

    // Asks for a rebuild on the next turn.
    void requestRebuild();
    // Asks for a tray refresh on the next turn, unless a rebuild is already asked for.
    void requestTray();
    // Rebuilds at once, in place of anything pending.
    void rebuildNow();
    bool isRebuildPending() const { return rebuild_.isPending(); }
    bool isTrayPending() const { return tray_.isPending(); }

    // Asks for a rebuild whenever one of `announcements` (signals of `sender`) is emitted.
    template <typename Sender, typename... Signals>
    void followRebuild(const Sender* sender, Signals... announcements) {
        (QObject::connect(sender, announcements, &screen_, [this] { requestRebuild(); }), ...);
    }
    // Asks for a tray refresh whenever `announcement` is emitted.
    template <typename Sender, typename Signal>
    void followTray(const Sender* sender, Signal announcement) {
        QObject::connect(sender, announcement, &screen_, [this] { requestTray(); });
    }
    // Rebuilds at once whenever `announcement` is emitted.
    template <typename Sender, typename Signal>
    void rebuildAtOnceOn(const Sender* sender, Signal announcement) {
        QObject::connect(sender, announcement, &screen_, [this] { rebuildNow(); });
    }

  private:
    void runTray();

    QWidget& screen_;
    std::function<void()> rebuildScreen_;
    std::function<void()> refreshTray_;
    CoalescedRefresh rebuild_;
    CoalescedRefresh tray_;
};

}  // namespace velmora
