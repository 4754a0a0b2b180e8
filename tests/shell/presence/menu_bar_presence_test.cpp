// The presence's transition table over a fake desktop.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/system/preference_keys.hpp"
#include "model/fake_scheduler.hpp"
#include "shell/presence/menu_bar_presence.hpp"
#include "support/temporary_folder.hpp"

namespace velmora {
namespace {

using std::chrono::milliseconds;

// Records what the rules asked; waiting work runs only when the test advances the clock.
class FakeHost final : public PresenceHost {
  public:
    std::vector<PresenceWindow> windows() const override { return shown; }
    ActivationPolicy policy() const override { return current; }
    void setPolicy(ActivationPolicy policy) override {
        current = policy;
        ++policyWrites;
    }
    bool trayShown() const override { return tray; }
    bool trayWanted() const override { return wanted; }
    void closeMainWindows() override {
        std::erase_if(shown, [](const PresenceWindow& window) { return window.isMain; });
        ++closes;
    }
    void openMainWindow() override {
        shown.push_back({&opened, true, true, false});
        ++opens;
    }
    void activate() override { ++activations; }
    void runLater(milliseconds delay, std::function<void()> work) override {
        scheduler.after(delay, std::move(work));
    }

    // Moves the clock on by `step`, running the work that falls due, in order.
    void advance(milliseconds step) { scheduler.advance(step); }

    std::vector<PresenceWindow> shown;
    ActivationPolicy current = ActivationPolicy::regular;
    bool tray = true;
    bool wanted = true;
    int policyWrites = 0;
    int closes = 0;
    int opens = 0;
    int activations = 0;
    testing::FakeScheduler scheduler;
    int opened = 0;
};

int mainA = 0;
int mainB = 0;
int settings = 0;

PresenceWindow mainWindow(const void* handle, bool visible = true, bool minimised = false) {
    return {handle, true, visible, minimised};
}
PresenceWindow settingsWindow() {
    return {&settings, false, true, false};
}

struct LaunchCase {
    const char* name;
    bool loginLaunch;
    bool tray;
    ActivationPolicy policyAtOnce;
    bool windowLeftAfterLaunch;
    int activations;
};

class PresenceLaunch : public ::testing::TestWithParam<LaunchCase> {};

TEST_P(PresenceLaunch, FollowsTheLaunchTable) {
    const LaunchCase& c = GetParam();
    FakeHost host;
    host.tray = c.tray;
    host.shown = {mainWindow(&mainA)};  // the window the program opens while starting
    MenuBarPresence presence(host);
    presence.setUp(c.loginLaunch);
    EXPECT_EQ(host.current, c.policyAtOnce);

    host.advance(milliseconds(0));
    host.advance(milliseconds(1500));
    EXPECT_EQ(presence.mainWindowPresent(), c.windowLeftAfterLaunch);
    EXPECT_EQ(host.activations, c.activations);
    host.advance(MenuBarPresence::loginTrayWait);
    EXPECT_EQ(host.scheduler.timerCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Launches, PresenceLaunch,
    ::testing::Values(
        // A quiet start in the tray: accessory at once and the window closed on the next turn.
        LaunchCase{"loginWithTray", true, true, ActivationPolicy::accessory, false, 0},
        // Without a tray a login launch is an ordinary one: the window stays.
        LaunchCase{"loginWithoutTray", true, false, ActivationPolicy::regular, true, 0},
        LaunchCase{"ordinaryWithTray", false, true, ActivationPolicy::regular, true, 0},
        LaunchCase{"ordinaryWithoutTray", false, false, ActivationPolicy::regular, true, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PresenceReopen, ChecksOnlyAfterOneAndAHalfSeconds) {
    FakeHost host;
    MenuBarPresence presence(host);
    presence.setUp(false);  // no window came up during the launch
    host.advance(milliseconds(1499));
    EXPECT_EQ(host.opens, 0);
    host.advance(milliseconds(1));
    EXPECT_EQ(host.opens, 1);
    EXPECT_EQ(host.activations, 1);
    EXPECT_EQ(host.current, ActivationPolicy::regular);
}

TEST(PresenceReopen, OpensAWindowWithoutATraySoTheProgramNeverLingers) {
    // A login launch that wants the tray opens the window once its wait for one is over; one
    // that wants none after the ordinary check.
    for (const bool wanted : {false, true}) {
        FakeHost host;
        host.tray = false;
        host.wanted = wanted;
        host.current = ActivationPolicy::accessory;
        MenuBarPresence presence(host);
        presence.setUp(true);
        const milliseconds due = wanted ? MenuBarPresence::loginTrayWait : milliseconds(1500);
        host.advance(due - milliseconds(1));
        EXPECT_EQ(host.opens, 0) << wanted;
        host.advance(milliseconds(1));
        EXPECT_EQ(host.opens, 1) << wanted;
        EXPECT_EQ(host.current, ActivationPolicy::regular) << wanted;
    }
}

TEST(PresenceReopen, LeavesAVisibleOrMinimisedMainWindowAlone) {
    struct Case {
        PresenceWindow window;
        int opens;
    };
    const Case cases[] = {
        {mainWindow(&mainA, true, false), 0},
        {mainWindow(&mainA, false, true), 0},
        // Neither visible nor minimised: it does not count.
        {mainWindow(&mainA, false, false), 1},
        // Settings is not a main window.
        {settingsWindow(), 1},
    };
    for (const Case& c : cases) {
        FakeHost host;
        host.shown = {c.window};
        MenuBarPresence presence(host);
        presence.reopenIfNeeded();
        EXPECT_EQ(host.opens, c.opens);
        EXPECT_EQ(host.activations, c.opens);
    }
}

TEST(PresenceWindows, ClosingFollowsTheOtherMainWindowsAndTheTray) {
    struct Case {
        const char* name;
        std::vector<PresenceWindow> windows;
        PresenceWindow closing;
        bool tray;
        ActivationPolicy after;
    };
    const Case cases[] = {
        {"lastWithTray",
         {mainWindow(&mainA)},
         mainWindow(&mainA),
         true,
         ActivationPolicy::accessory},
        {"lastWithoutTray",
         {mainWindow(&mainA)},
         mainWindow(&mainA),
         false,
         ActivationPolicy::regular},
        {"oneOfTwo",
         {mainWindow(&mainA), mainWindow(&mainB)},
         mainWindow(&mainA),
         true,
         ActivationPolicy::regular},
        {"otherMinimised",
         {mainWindow(&mainA), mainWindow(&mainB, false, true)},
         mainWindow(&mainA),
         true,
         ActivationPolicy::regular},
        {"otherHidden",
         {mainWindow(&mainA), mainWindow(&mainB, false, false)},
         mainWindow(&mainA),
         true,
         ActivationPolicy::accessory},
        // Closing Settings with no main window open changes nothing.
        {"settings", {settingsWindow()}, settingsWindow(), true, ActivationPolicy::regular},
    };
    for (const Case& c : cases) {
        FakeHost host;
        host.shown = c.windows;
        host.tray = c.tray;
        MenuBarPresence presence(host);
        presence.windowWillClose(c.closing);
        EXPECT_EQ(host.current, c.after) << c.name;
        // The policy is written only when it changes.
        EXPECT_EQ(host.policyWrites, c.after == ActivationPolicy::regular ? 0 : 1) << c.name;
    }
}

TEST(PresenceWindows, AMainWindowBecomingKeyMakesTheProgramRegular) {
    FakeHost host;
    host.current = ActivationPolicy::accessory;
    MenuBarPresence presence(host);
    presence.windowDidBecomeKey(settingsWindow());
    EXPECT_EQ(host.current, ActivationPolicy::accessory);
    presence.windowDidBecomeKey(mainWindow(&mainA));
    EXPECT_EQ(host.current, ActivationPolicy::regular);
}

TEST(PresenceWindows, SwitchingTheTrayWithNoMainWindowTakesEffectAtOnce) {
    FakeHost host;
    host.shown = {settingsWindow()};
    MenuBarPresence presence(host);
    presence.updateActivationPolicy();
    EXPECT_EQ(host.current, ActivationPolicy::accessory);
    host.tray = false;
    presence.updateActivationPolicy();
    EXPECT_EQ(host.current, ActivationPolicy::regular);
}

TEST(PresenceTray, ATrayComingSoonAfterALoginLaunchTakesTheProgramToIt) {
    struct Case {
        const char* name;
        bool loginLaunch;
        milliseconds trayAfter;
        bool windowLeft;
    };
    const Case cases[] = {
        {"panel starts after the login launch", true, milliseconds(3000), false},
        {"panel starts at the end of the wait", true, milliseconds(19'999), false},
        {"panel starts much later", true, milliseconds(20'000), true},
        {"ordinary launch", false, milliseconds(3000), true},
    };
    for (const Case& c : cases) {
        FakeHost host;
        host.tray = false;
        host.shown = {mainWindow(&mainA)};
        MenuBarPresence presence(host);
        presence.setUp(c.loginLaunch);
        host.advance(c.trayAfter);
        host.tray = true;
        presence.trayChanged();
        host.advance(milliseconds(0));
        EXPECT_EQ(presence.mainWindowPresent(), c.windowLeft) << c.name;
        EXPECT_EQ(host.current,
                  c.windowLeft ? ActivationPolicy::regular : ActivationPolicy::accessory)
            << c.name;
        host.advance(MenuBarPresence::loginTrayWait);
        EXPECT_EQ(host.opens, 0) << c.name;
    }
}

// A login launch that finds no tray yet shows nothing while it waits: the tray coming takes the
// program to it without a window ever flashing; no tray within the wait, the window opens then.
// Without the wish for a tray there is nothing to wait for.
TEST(PresenceTray, ALoginLaunchWaitsForTheTrayBeforeItShowsAWindow) {
    struct Case {
        const char* name;
        bool wanted;
        std::optional<milliseconds> trayAfter;
        int opensBefore;  // just before the end of the wait
        int opensAfter;   // once everything has run
    };
    const Case cases[] = {
        {"tray comes", true, milliseconds(4000), 0, 0},
        {"no tray at all", true, std::nullopt, 0, 1},
        {"tray comes too late", true, MenuBarPresence::loginTrayWait + milliseconds(1), 0, 1},
        {"no tray wanted", false, std::nullopt, 1, 1},
    };
    for (const Case& c : cases) {
        FakeHost host;
        host.tray = false;
        host.wanted = c.wanted;
        MenuBarPresence presence(host);
        presence.setUp(true);  // the program opened no window for this launch
        milliseconds now(0);
        if (c.trayAfter && *c.trayAfter < MenuBarPresence::loginTrayWait) {
            host.advance(*c.trayAfter);
            now = *c.trayAfter;
            host.tray = true;
            presence.trayChanged();
        }
        host.advance(MenuBarPresence::loginTrayWait - now - milliseconds(1));
        EXPECT_EQ(host.opens, c.opensBefore) << c.name;
        host.advance(milliseconds(2));
        if (c.trayAfter && *c.trayAfter >= MenuBarPresence::loginTrayWait) {
            host.tray = true;
            presence.trayChanged();
        }
        host.advance(MenuBarPresence::loginTrayWait);
        EXPECT_EQ(host.opens, c.opensAfter) << c.name;
        EXPECT_EQ(presence.mainWindowPresent(), c.opensAfter == 1) << c.name;
    }
}

TEST(PresenceTray, ATrayGoingAwayWithNoWindowOpensOne) {
    FakeHost host;
    host.shown = {settingsWindow()};
    host.current = ActivationPolicy::accessory;
    MenuBarPresence presence(host);
    host.tray = false;
    presence.trayChanged();
    EXPECT_EQ(host.opens, 1);
    EXPECT_EQ(host.activations, 1);
    EXPECT_EQ(host.current, ActivationPolicy::regular);

    // With a window open, the tray's going changes nothing on screen; its coming makes closing
    // that window leave the program in the tray.
    presence.trayChanged();
    EXPECT_EQ(host.opens, 1);
    host.tray = true;
    presence.trayChanged();
    EXPECT_EQ(host.current, ActivationPolicy::regular);
    EXPECT_EQ(host.closes, 0);
}

TEST(PresenceLaunchArguments, OnlyTheAutostartArgumentMarksALoginLaunch) {
    EXPECT_TRUE(launchedAsLoginItem({"velmora", "--autostart"}));
    EXPECT_FALSE(launchedAsLoginItem({"velmora"}));
    EXPECT_FALSE(launchedAsLoginItem({"velmora", "--autostart=1"}));
}

// First launch: the flag is written before the registration, which runs at most once.
TEST(OpenAtLoginSetUp, RegistersOnceInTheLifeOfThePreferences) {
    struct Case {
        const char* name;
        bool alreadySetUp;
        LoginItemStatus status;
        bool registrationSucceeds;
        int registrations;
        bool entryThere = false;
    };
    const Case cases[] = {
        {"firstLaunch", false, LoginItemStatus::notRegistered, true, 1},
        {"firstLaunchFailing", false, LoginItemStatus::notRegistered, false, 1},
        {"alreadyEnabled", false, LoginItemStatus::enabled, true, 0, true},
        // The user removed the item later: never registered again.
        {"laterLaunch", true, LoginItemStatus::notRegistered, true, 0},
        // An entry the user switched off is their choice, also on a first launch.
        {"firstLaunchOverAnEntrySwitchedOff", false, LoginItemStatus::notRegistered, true, 0, true},
    };
    for (const Case& c : cases) {
        testing::TemporaryFolder folder;
        Preferences preferences(folder / "preferences.json");
        if (c.alreadySetUp) {
            preferences.setBoolean(PreferenceKeys::openAtLoginSetUp, true);
        }
        int registrations = 0;
        bool flagBeforeRegistering = false;
        const LoginItemControl control{
            [&] { return c.status; },
            [&] {
                ++registrations;
                flagBeforeRegistering = preferences.boolean(PreferenceKeys::openAtLoginSetUp);
                return c.registrationSucceeds;
            },
            [] { return true; },
            {},
            {},
            [&] { return c.entryThere; }};
        setUpOpenAtLogin(preferences, control);
        setUpOpenAtLogin(preferences, control);  // the next launch
        EXPECT_EQ(registrations, c.registrations) << c.name;
        EXPECT_TRUE(preferences.boolean(PreferenceKeys::openAtLoginSetUp)) << c.name;
        if (registrations > 0) {
            EXPECT_TRUE(flagBeforeRegistering) << c.name;
        }
    }
}

}  // namespace
}  // namespace velmora
