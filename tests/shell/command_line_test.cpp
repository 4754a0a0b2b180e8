#include "shell/command_line.hpp"

#include <map>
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

TEST(CommandLine, ADisplayIsThereOnlyWhereTheChosenPlatformFindsOne) {
    struct Case {
        std::map<std::string, std::string> environment;
        bool available;
    };
    const Case cases[] = {
        {{}, false},
        {{{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}}, false},
        {{{"DISPLAY", ":0"}}, true},
        {{{"WAYLAND_DISPLAY", "wayland-0"}}, true},
        {{{"QT_QPA_PLATFORM", "offscreen"}}, true},
        {{{"QT_QPA_PLATFORM", "xcb"}}, false},
        {{{"QT_QPA_PLATFORM", "xcb"}, {"WAYLAND_DISPLAY", "wayland-0"}}, false},
        {{{"QT_QPA_PLATFORM", "xcb:nograb"}, {"DISPLAY", ":1"}}, true},
        {{{"QT_QPA_PLATFORM", "wayland"}, {"DISPLAY", ":0"}}, false},
        {{{"QT_QPA_PLATFORM", "wayland-egl"}, {"WAYLAND_DISPLAY", "w"}}, true},
        {{{"QT_QPA_PLATFORM", "wayland;xcb"}, {"DISPLAY", ":0"}}, true},
        {{{"QT_QPA_PLATFORM", "wayland;xcb"}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.environment));
        EXPECT_EQ(displayAvailable([&c](const char* name) {
                      const auto found = c.environment.find(name);
                      return found == c.environment.end() ? std::string() : found->second;
                  }),
                  c.available);
    }
}

}  // namespace
}  // namespace velmora
