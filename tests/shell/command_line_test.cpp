#include "shell/command_line.hpp"

#include <vector>

#include <gtest/gtest.h>

namespace velmora {
namespace {

using Action = CommandLine::Action;

TEST(CommandLine, EachArgumentListHasOneMeaning) {
    struct Case {
        std::vector<std::string_view> arguments;
        Action action;
        std::string_view unknown = {};
    };
    const Case cases[] = {
        {{}, Action::window},
        {{"--autostart"}, Action::window},
        {{"--bus-activated"}, Action::window},
        {{"--free-space"}, Action::freeSpace},
        {{"--free-space", "--notify"}, Action::freeSpace},
        // Help and version win wherever they stand.
        {{"--free-space", "--help"}, Action::help},
        {{"--autostart", "-h"}, Action::help},
        {{"--bogus", "--version"}, Action::version},
        // Anything else is refused instead of starting the window.
        {{"--free-space", "--bogus"}, Action::invalid, "--bogus"},
        {{"--free-space", "--notify", "extra"}, Action::invalid, "extra"},
        {{"--free-space", "--autostart"}, Action::invalid, "--autostart"},
        {{"--free-space", "--free-space"}, Action::invalid, "--free-space"},
        {{"--notify"}, Action::invalid, "--notify"},
        {{"--autostart", "--free-space"}, Action::invalid, "--free-space"},
        {{"/home/ann"}, Action::invalid, "/home/ann"},
        {{""}, Action::invalid, ""},
    };
    for (const Case& c : cases) {
        const CommandLine command = parseCommandLine(c.arguments);
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        EXPECT_EQ(command.action, c.action);
        EXPECT_EQ(command.unknownArgument, c.unknown);
    }
    EXPECT_TRUE(parseCommandLine(std::vector<std::string_view>{"--free-space", "--notify"}).notify);
    const CommandLine login =
        parseCommandLine(std::vector<std::string_view>{"--bus-activated", "--autostart"});
    EXPECT_TRUE(login.autostart);
    EXPECT_TRUE(login.busActivated);
}

// A session manager restores a program with "-session <id>"; styles, platforms and displays are
// chosen the same way. Qt takes those out of the arguments itself, so they must not be refused.
TEST(CommandLine, QtsOwnOptionsAreLeftToQt) {
    struct Case {
        std::vector<std::string_view> arguments;
        Action action;
        std::string_view unknown = {};
    };
    const Case cases[] = {
        {{"-session", "10d3f1a2b4000171234567890_1700000000_123456"}, Action::window},
        {{"-style", "Fusion"}, Action::window},
        {{"-style=Fusion", "--autostart"}, Action::window},
        {{"--style", "Fusion"}, Action::window},
        {{"-platform", "offscreen", "-reverse", "-stylesheet", "a.qss"}, Action::window},
        {{"-display", ":1", "-name", "disks", "-qwindowtitle", "x", "-widgetcount"},
         Action::window},
        {{"--free-space", "-style", "Fusion"}, Action::freeSpace},
        {{"-style", "Fusion", "--free-space", "--notify"}, Action::freeSpace},
        // A value is Qt's, whatever it looks like.
        {{"-session", "--help"}, Action::window},
        // An option without its value, or one Qt does not know, is refused.
        {{"-style"}, Action::invalid, "-style"},
        {{"--autostart", "-session"}, Action::invalid, "-session"},
        {{"-bogus"}, Action::invalid, "-bogus"},
        {{"-style", "Fusion", "extra"}, Action::invalid, "extra"},
    };
    for (const Case& c : cases) {
        const CommandLine command = parseCommandLine(c.arguments);
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        EXPECT_EQ(command.action, c.action);
        EXPECT_EQ(command.unknownArgument, c.unknown);
    }
    const CommandLine chosen = parseCommandLine(std::vector<std::string_view>{
        "--platform", "wayland;xcb", "-display", ":3", "--bus-activated"});
    EXPECT_EQ(chosen.qtPlatform, "wayland;xcb");
    EXPECT_EQ(chosen.qtDisplay, ":3");
    EXPECT_TRUE(chosen.busActivated);
}

}  // namespace
}  // namespace velmora
