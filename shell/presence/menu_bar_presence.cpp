/*
 * Decides whether the program runs with a main window or only from the tray, and registers it to
 * start at login. The launch calls `setUp` once, which either goes to the tray, waits for one, or
 * schedules a check for a window. Later tray and window events adjust the policy from the host's
 * current window list, and `awaitingTray_` links the wait to the tray's arrival. Delayed work
 * captures this object, so it must outlive whatever the host still has queued.
 */
#include "shell/presence/menu_bar_presence.hpp"

#include <algorithm>
#include <memory>

#include "engine/system/preference_keys.hpp"

namespace velmora {

void MenuBarPresence::setUp(bool launchedAsLoginItem) {
    if (launchedAsLoginItem && host_.trayShown()) {
        host_.setPolicy(ActivationPolicy::accessory);
        host_.runLater(std::chrono::milliseconds(0), [this] { host_.closeMainWindows(); });
        return;
    }
    if (launchedAsLoginItem && host_.trayWanted()) {
        awaitingTray_ = true;
        host_.runLater(loginTrayWait, [this] {
            // The delayed call is not cancelled when the tray arrives; `trayChanged` clears the
            // flag instead, and this call then does nothing.
            if (awaitingTray_) {
                awaitingTray_ = false;
                reopenIfNeeded();
            }
        });
        return;
    }
    host_.runLater(reopenDelay, [this] { reopenIfNeeded(); });
}

void MenuBarPresence::trayChanged() {
    if (host_.trayShown() && awaitingTray_) {
        // Cleared first, so the wait's end does not open a window again and later tray changes
        // take the ordinary path below.
        awaitingTray_ = false;
        host_.setPolicy(ActivationPolicy::accessory);
        host_.runLater(std::chrono::milliseconds(0), [this] { host_.closeMainWindows(); });
        return;
    }
    if (!host_.trayShown() && !mainWindowPresent()) {
        reopenIfNeeded();
        return;
    }
    updateActivationPolicy();
}

bool MenuBarPresence::mainWindowPresent(const void* ignored) const {
    const std::vector<PresenceWindow> windows = host_.windows();
    return std::any_of(windows.begin(), windows.end(), [ignored](const PresenceWindow& window) {
        // A minimised window counts as present, since the user can still bring it back; a hidden
        // one does not. The default null `ignored` leaves out no window that has a handle.
        return window.isMain && window.handle != ignored && (window.visible || window.minimised);
    });
}

void MenuBarPresence::updateActivationPolicy(const void* ignored) {
    const bool accessory = !mainWindowPresent(ignored) && host_.trayShown();
    const ActivationPolicy wanted =
        accessory ? ActivationPolicy::accessory : ActivationPolicy::regular;
    if (host_.policy() != wanted) {
        host_.setPolicy(wanted);
    }
}

void MenuBarPresence::windowWillClose(const PresenceWindow& window) {
    if (window.isMain) {
        // A closing window can still be listed as visible at this point, so its handle is passed
        // to be left out of the count.
        updateActivationPolicy(window.handle);
    }
}

void MenuBarPresence::windowDidBecomeKey(const PresenceWindow& window) {
    if (window.isMain) {
        host_.setPolicy(ActivationPolicy::regular);
    }
}

void MenuBarPresence::reopenIfNeeded() {
    if (mainWindowPresent()) {
        return;
    }
    host_.setPolicy(ActivationPolicy::regular);
    host_.openMainWindow();
    host_.activate();
}

bool launchedAsLoginItem(const std::vector<std::string_view>& arguments) {
    // The whole argument must match, at any position in the list.
    return std::find(arguments.begin(), arguments.end(), autostartArgument) != arguments.end();
}

LoginItemControl LoginItemControl::of(LoginItem item) {
    // std::function needs copyable callables, so the functions share one item through a shared
    // pointer; it lives until the last copy of them is gone.
    auto shared = std::make_shared<const LoginItem>(std::move(item));
    return {[shared] { return shared->status(); },
            [shared] { return shared->registerItem(); },
            [shared] { return shared->unregister(); },
            [shared] { return shared->entryPath(); },
            [shared] { return shared->followThisProgram(); },
            [shared] { return shared->exists(); }};
}

void setUpOpenAtLogin(Preferences& preferences, const LoginItemControl& loginItem) {
    // At every start: an entry that is on keeps starting the program in use.
    if (loginItem.followThisProgram) {
        // The result is dropped on purpose: a failure here must not hold up the start. The check
        // before it matters because calling an empty std::function throws.
        static_cast<void>(loginItem.followThisProgram());
    }
    if (preferences.boolean(PreferenceKeys::openAtLoginSetUp)) {
        return;
    }
    // The flag comes first, so a registration that fails (or crashes) is never tried again.
    preferences.setBoolean(PreferenceKeys::openAtLoginSetUp, true);
    // An entry already there, even one switched off, is the user's choice and stays.
    if (loginItem.status() == LoginItemStatus::enabled ||
        (loginItem.entryExists && loginItem.entryExists())) {
        return;
    }
    static_cast<void>(loginItem.registerItem());
}

}  // namespace velmora
