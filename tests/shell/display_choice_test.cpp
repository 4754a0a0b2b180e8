/*
 * Checks how a display platform is chosen from the environment, the command line and what can be
 * reached. No real display is touched: choose() feeds chooseDisplay() a map in place of the
 * environment and a Probed in place of the connection attempts. The tests cover the platform
 * picked, whether Qt needs to be told of it, which source wins, and the message when no window can
 * open.
 */
#include "shell/display_choice.hpp"

#include <map>
#include <set>
#include <vector>

#include <gtest/gtest.h>

namespace velmora {
namespace {

using Problem = DisplayChoice::Problem;
using Environment = std::map<std::string, std::string>;

// Names the displays that answer. The others used in the tests, :9 and gone, are set in the
// environment but missing from this set, so they act as displays that cannot be reached.
struct Probed {
    std::set<std::string> reachable{":0", ":1", "wayland-0", "w"};
    bool waylandInstalled = true;
    DisplayProbes probes() const {
        // Captures this, so the probes must not outlive the Probed they came from; choose() uses
        // them within a single call. The same answer serves both kinds of display, as their names
        // do not clash.
        const auto answers = [this](const std::string& display) {
            return reachable.contains(display);
        };
        return {answers, answers, waylandInstalled};
    }
};

// The defaults describe a machine with Wayland installed and an empty command line, so a test
// states just what it changes.
DisplayChoice choose(const Environment& environment, const Probed& probed = {},
                     const CommandLine& command = {}) {
    return chooseDisplay(
        command,
        [&environment](const char* name) {
            const auto found = environment.find(name);
            // An unset variable reads as an empty string, so chooseDisplay() cannot tell it from
            // one set to nothing. The first two cases below expect the same result for both.
            return found == environment.end() ? std::string() : found->second;
        },
        probed.probes());
}

TEST(DisplayChoice, APlatformStartsOnlyWhereItFindsADisplay) {
    struct Case {
        Environment environment;
        std::string platform;  // empty: none starts
    };
    // A named platform limits the choice: xcb alone starts nothing when just a Wayland display is
    // there, while wayland;xcb with DISPLAY :0 passes over the first and takes the second. A
    // suffix such as :nograb stays in the result.
    const Case cases[] = {
        {{}, ""},
        {{{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}}, ""},
        {{{"DISPLAY", ":0"}}, "xcb"},
        {{{"WAYLAND_DISPLAY", "wayland-0"}}, "wayland"},
        {{{"QT_QPA_PLATFORM", "offscreen"}}, "offscreen"},
        {{{"QT_QPA_PLATFORM", "xcb"}}, ""},
        {{{"QT_QPA_PLATFORM", "xcb"}, {"WAYLAND_DISPLAY", "wayland-0"}}, ""},
        {{{"QT_QPA_PLATFORM", "xcb:nograb"}, {"DISPLAY", ":1"}}, "xcb:nograb"},
        {{{"QT_QPA_PLATFORM", "wayland"}, {"DISPLAY", ":0"}}, ""},
        {{{"QT_QPA_PLATFORM", "wayland-egl"}, {"WAYLAND_DISPLAY", "w"}}, "wayland-egl"},
        {{{"QT_QPA_PLATFORM", "wayland;xcb"}, {"DISPLAY", ":0"}}, "xcb"},
        {{{"QT_QPA_PLATFORM", "wayland;xcb"}}, ""},
        // Both there: X11 first, as Qt does, but in a Wayland session that is not GNOME's.
        {{{"DISPLAY", ":0"}, {"WAYLAND_DISPLAY", "wayland-0"}}, "xcb"},
        {{{"DISPLAY", ":0"}, {"WAYLAND_DISPLAY", "wayland-0"}, {"XDG_SESSION_TYPE", "wayland"}},
         "wayland"},
        {{{"DISPLAY", ":0"},
          {"WAYLAND_DISPLAY", "wayland-0"},
          {"XDG_SESSION_TYPE", "wayland"},
          {"XDG_CURRENT_DESKTOP", "ubuntu:GNOME"}},
         "xcb"},
        // The display that answers wins, whatever the order.
        {{{"DISPLAY", ":9"}, {"WAYLAND_DISPLAY", "wayland-0"}}, "wayland"},
        {{{"DISPLAY", ":0"}, {"WAYLAND_DISPLAY", "gone"}, {"XDG_SESSION_TYPE", "wayland"}}, "xcb"},
        {{{"QT_QPA_PLATFORM", "xcb;offscreen"}, {"DISPLAY", ":9"}}, "offscreen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.environment));
        const DisplayChoice choice = choose(c.environment);
        EXPECT_EQ(choice.platform, c.platform);
        // Ties the two fields together: a problem is reported exactly when no platform is chosen.
        EXPECT_EQ(choice.problem == Problem::none, !c.platform.empty());
    }
}

// Qt is told the platform only where it would try another first, so a saved command line does
// not pin one.
TEST(DisplayChoice, QtIsToldOnlyWhereItWouldPickAnother) {
    EXPECT_TRUE(choose({{"DISPLAY", ":0"}}).qtsOwnPick);
    EXPECT_TRUE(choose({{"DISPLAY", ":0"}, {"WAYLAND_DISPLAY", "wayland-0"}}).qtsOwnPick);
    EXPECT_TRUE(choose({{"QT_QPA_PLATFORM", "offscreen"}}).qtsOwnPick);
    // In these three cases the result is not what Qt would try first: X11 is missing, X11 does not
    // answer, or the first entry of the list has no display.
    EXPECT_FALSE(choose({{"WAYLAND_DISPLAY", "wayland-0"}}).qtsOwnPick);
    EXPECT_FALSE(choose({{"DISPLAY", ":9"}, {"WAYLAND_DISPLAY", "wayland-0"}}).qtsOwnPick);
    EXPECT_FALSE(choose({{"QT_QPA_PLATFORM", "wayland;xcb"}, {"DISPLAY", ":0"}}).qtsOwnPick);
}

TEST(DisplayChoice, TheCommandLineWinsOverTheEnvironment) {
    CommandLine command;
    command.qtPlatform = "offscreen";
    EXPECT_EQ(choose({{"QT_QPA_PLATFORM", "xcb"}}, {}, command).platform, "offscreen");
    // Cleared so that the next checks depend on the display option alone; offscreen would win
    // without needing a display.
    command.qtPlatform.clear();
    command.qtDisplay = ":1";
    EXPECT_EQ(choose({{"DISPLAY", ":9"}}, {}, command).platform, "xcb");
    // The display from the command line replaces the one in the environment even when it fails: :0
    // would answer, yet it is not tried.
    command.qtDisplay = ":9";
    EXPECT_EQ(choose({{"DISPLAY", ":0"}}, {}, command).problem, Problem::unreachable);
}

TEST(DisplayChoice, SaysWhyNoWindowCanBeShownAndOnlyWhatWouldWork) {
    struct Case {
        Environment environment;
        // Goes both to the probes and to the message, so the advice names WAYLAND_DISPLAY just
        // where setting it could help.
        bool waylandInstalled;
        Problem problem;
        // The full text. The short form is cut from it at the first full stop, so the first
        // sentence must not contain another one, for instance in a display name.
        std::string message;
    };
    const Case cases[] = {
        {{},
         true,
         Problem::noDisplay,
         "Velmora cannot open a window: there is no display. Set DISPLAY or WAYLAND_DISPLAY to "
         "show it on a desktop."},
        {{},
         false,
         Problem::noDisplay,
         "Velmora cannot open a window: there is no display. Set DISPLAY to show it on a "
         "desktop."},
        // A logged-out session, a lost X server.
        {{{"DISPLAY", ":9"}},
         true,
         Problem::unreachable,
         "Velmora cannot open a window: the display :9 cannot be reached."},
        {{{"DISPLAY", ":9"}, {"WAYLAND_DISPLAY", "gone"}},
         true,
         Problem::unreachable,
         "Velmora cannot open a window: the displays :9 and gone cannot be reached."},
        {{{"WAYLAND_DISPLAY", "wayland-0"}},
         false,
         Problem::noWaylandPlatform,
         "Velmora cannot open a window: Qt's Wayland platform is not installed. Install the "
         "Debian package qt6-wayland, or set DISPLAY to show it on an X display."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.environment));
        Probed probed;
        probed.waylandInstalled = c.waylandInstalled;
        const DisplayChoice choice = choose(c.environment, probed);
        EXPECT_EQ(choice.problem, c.problem);
        EXPECT_EQ(noDisplayMessage(choice, c.waylandInstalled), c.message);
        // The bus's error is the first sentence alone.
        EXPECT_EQ(noDisplaySentence(choice), c.message.substr(0, c.message.find('.') + 1));
    }
}

}  // namespace
}  // namespace velmora
