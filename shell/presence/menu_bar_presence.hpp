#pragma once

#include <chrono>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/login_item.hpp"
#include "platform/preferences.hpp"

namespace velmora {

// How the program presents itself. Linux has no separate accessory mode: the taskbar follows
// the visible windows by itself, so the policy is only recorded, for the rules that read it.
enum class ActivationPolicy { regular, accessory };

// One of the program's top-level windows as the presence rules see it.
struct PresenceWindow {
    const void* handle = nullptr;  // identity only, never dereferenced
    bool isMain = false;
    bool visible = false;
    bool minimised = false;
};

// What the presence rules ask of the desktop. The program's is a thin layer over Qt; tests use
// a fake, so the whole transition table runs without a window.
class PresenceHost {
  public:
    virtual ~PresenceHost() = default;

    // The program's windows in the application's order.
    virtual std::vector<PresenceWindow> windows() const = 0;
    virtual ActivationPolicy policy() const = 0;
    virtual void setPolicy(ActivationPolicy policy) = 0;
    // Whether the program is reachable from the tray now: "showMenuBar" is on (read at each
    // call) and the desktop has a tray to show the icon in.
    virtual bool trayShown() const = 0;
    // Whether the program shows in the tray once there is one: "showMenuBar" is on.
    virtual bool trayWanted() const = 0;
    virtual void closeMainWindows() = 0;
    virtual void openMainWindow() = 0;
    // Brings the program to the front.
    virtual void activate() = 0;
    // Runs `work` on a later turn of the event loop, after `delay`.
    virtual void runLater(std::chrono::milliseconds delay, std::function<void()> work) = 0;
};

// The program's presence: started from the tray at login, or as a windowed program that makes
// sure a main window shows. All on the main thread.
class MenuBarPresence {
  public:
    // How long after an ordinary launch the program checks that a main window shows.
    static constexpr std::chrono::milliseconds reopenDelay{1500};
    // How long a login launch that wants the tray and finds none waits for it with no window:
    // the panel often starts after the programs of a login. A tray coming meanwhile takes the
    // program to it; otherwise the window opens at the end of the wait.
    static constexpr std::chrono::milliseconds loginTrayWait{20'000};

    explicit MenuBarPresence(PresenceHost& host) : host_(host) {}

    // The launch decision, once per process. A login launch with the tray shown starts quietly:
    // accessory now, every main window closed on the next turn. A login launch that wants the
    // tray and finds none yet waits for it (`loginTrayWait`) before it makes sure a main window
    // shows. Any other launch checks 1.5 s later that a main window is on screen.
    void setUp(bool launchedAsLoginItem);

    // The accessory policy while no main window other than `ignored` is visible or minimised
    // and the tray is shown; regular otherwise. Set only when it differs.
    void updateActivationPolicy(const void* ignored = nullptr);

    void windowWillClose(const PresenceWindow& window);
    void windowDidBecomeKey(const PresenceWindow& window);

    // The tray came or went (`trayShown` tells which). Coming within `loginTrayWait` of a
    // login launch that found none, it takes the program to the tray as if it had been there at
    // the start. Going while no main window shows, it opens
    // one: the program never runs on unreachable.
    void trayChanged();

    // The delayed check of an ordinary launch. The program itself opens the window (the tray
    // icon need not be there to have given it a way to), so a program without a tray never
    // runs on with no window.
    void reopenIfNeeded();

    bool mainWindowPresent(const void* ignored = nullptr) const;

  private:
    PresenceHost& host_;
    bool awaitingTray_ = false;  // a login launch without a tray, within the wait
};

// A login launch is told apart by the argument the autostart entry adds.
bool launchedAsLoginItem(const std::vector<std::string_view>& arguments);

// The login item as the presence and Settings use it, so tests can make it refuse.
struct LoginItemControl {
    std::function<LoginItemStatus()> status;
    std::function<bool()> registerItem;
    std::function<bool()> unregister;
    // The autostart entry's path, for the message when a change fails; empty: not known.
    std::function<std::string()> entryPath = {};
    // Points an enabled entry at the program now running (`LoginItem::followThisProgram`).
    std::function<bool()> followThisProgram = {};
    // Whether an entry of any kind is there (`LoginItem::exists`); not set: none.
    std::function<bool()> entryExists = {};

    static LoginItemControl of(LoginItem item);
};

// The first-launch registration: once in the life of the preferences, the flag written before
// the attempt, a failure silent, and never over an entry already there. Before it, at every
// launch, an entry the program wrote and the user left alone is pointed at the running program.
void setUpOpenAtLogin(Preferences& preferences, const LoginItemControl& loginItem);

}  // namespace velmora
