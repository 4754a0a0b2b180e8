/*
 * Turns the arguments into a CommandLine in two passes. programArguments() first strips what
 * belongs to Qt, noting the platform and display on the way, and parseCommandLine() then matches
 * the remainder in a fixed order: help, version, the free-space form, and last the flags of a
 * window start. Nothing is printed or started here; a bad argument is only recorded in the result.
 * The string views point into the caller's arguments, while what goes into the result is copied
 * into strings.
 */
#include "shell/command_line.hpp"

#include <algorithm>
#include <array>
#include <vector>

#include "engine/system/free_space_answer.hpp"
#include "platform/login_item.hpp"

namespace velmora {

namespace {

constexpr std::string_view busActivatedArgument = "--bus-activated";

// The options Qt takes out of the command line itself (QGuiApplication, QApplication and the X11
// platform), written with one dash; Qt reads two the same way.
constexpr std::array<std::string_view, 16> qtOptionsWithValue = {
    "-platform",
    "-platformpluginpath",
    "-platformtheme",
    "-plugin",
    "-qwindowgeometry",
    "-qwindowicon",
    "-qwindowtitle",
    "-session",
    "-style",
    "-stylesheet",
    "-display",
    "-name",
    "-geometry",
    "-title",
    "-icon",
    "-qmljsdebugger",
};
constexpr std::array<std::string_view, 4> qtFlags = {"-reverse", "-testability", "-widgetcount",
                                                     "-sync"};
// Written "-style=Fusion": the value in the same argument.
constexpr std::array<std::string_view, 3> qtJoinedOptions = {
    "-style=", "-stylesheet=", "-qmljsdebugger="};

template <std::size_t N>
bool isOneOf(std::string_view option, const std::array<std::string_view, N>& options) {
    return std::find(options.begin(), options.end(), option) != options.end();
}

// Takes Qt's options out of `arguments` into `command`, and returns the program's own. Nothing
// but an option that starts with a dash is Qt's, so a program's argument is never swallowed.
std::vector<std::string_view> programArguments(std::span<const std::string_view> arguments,
                                               CommandLine& command) {
    std::vector<std::string_view> own;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string_view option = arguments[i];
        // Matching is done on the one-dash spelling, so `--platform` is compared as `-platform`;
        // the program's own arguments are handed on below in their original spelling.
        if (option.starts_with("--")) {
            option.remove_prefix(1);
        }
        // An option at the very end has no value to take: a final `-style` fails this test,
        // matches neither list below and is kept as the program's own, where it ends up invalid.
        if (isOneOf(option, qtOptionsWithValue) && i + 1 < arguments.size()) {
            // The next argument is consumed whatever it looks like, so in `-title --help` the
            // second is a title and not a request for help.
            const std::string_view value = arguments[++i];
            if (option == "-platform") {
                command.qtPlatform = std::string(value);
            } else if (option == "-display") {
                command.qtDisplay = std::string(value);
            }
        } else if (!isOneOf(option, qtFlags) &&
                   std::none_of(
                       qtJoinedOptions.begin(), qtJoinedOptions.end(),
                       [option](std::string_view joined) { return option.starts_with(joined); })) {
            own.push_back(arguments[i]);
        }
    }
    return own;
}

}  // namespace

const std::string_view commandLineUsage =
    "Usage: velmora [OPTION]\n"
    "See what takes up space on your disks and clean it up safely.\n"
    "\n"
    "  --free-space  print the startup disk's free space, and a sentence about it on standard\n"
    "                error, then exit; with --notify, show the sentence as a notification too\n"
    "  --autostart   start as at login: in the system tray where there is one\n"
    "  --help        show this help and exit\n"
    "  --version     show the version and exit\n"
    "\n"
    "Qt's own options (-platform, -display, -style, -session, …) are passed on to Qt.\n";

CommandLine parseCommandLine(std::span<const std::string_view> allArguments) {
    CommandLine command;
    const std::vector<std::string_view> own = programArguments(allArguments, command);
    const std::span<const std::string_view> arguments = own;
    const auto given = [&](std::string_view argument) {
        return std::find(arguments.begin(), arguments.end(), argument) != arguments.end();
    };
    // Checked ahead of everything else, so `--bogus --help` still answers with the help.
    if (given("--help") || given("-h")) {
        command.action = CommandLine::Action::help;
        return command;
    }
    if (given("--version")) {
        command.action = CommandLine::Action::version;
        return command;
    }
    const auto invalid = [&command](std::string_view argument) {
        command.action = CommandLine::Action::invalid;
        command.unknownArgument = std::string(argument);
        return command;
    };
    // Only the first position counts: in `--autostart --free-space` the loop further down meets
    // the second argument and reports it as invalid.
    if (!arguments.empty() && arguments.front() == freeSpaceArgument) {
        command.action = CommandLine::Action::freeSpace;
        const auto rest = arguments.subspan(1);
        if (rest.empty()) {
            return command;
        }
        if (rest.size() == 1 && rest.front() == notifyArgument) {
            command.notify = true;
            return command;
        }
        // The blame goes to the first argument that doesn't fit: `--free-space --notify x` reports
        // x, and so does `--free-space x`. rest[1] exists because a lone `--notify` has already
        // returned.
        return invalid(rest.front() == notifyArgument ? rest[1] : rest.front());
    }
    for (const std::string_view argument : arguments) {
        if (argument == autostartArgument) {
            command.autostart = true;
        } else if (argument == busActivatedArgument) {
            command.busActivated = true;
        } else {
            return invalid(argument);
        }
    }
    return command;
}

}  // namespace velmora
