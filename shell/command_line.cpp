#include "shell/command_line.hpp"

#include <algorithm>

#include "engine/system/free_space_answer.hpp"
#include "platform/login_item.hpp"

namespace velmora {

namespace {

constexpr std::string_view busActivatedArgument = "--bus-activated";

bool platformHasDisplay(std::string_view platform,
                        const std::function<std::string(const char*)>& variable) {
    // Options follow the name after a colon ("xcb:…").
    platform = platform.substr(0, platform.find(':'));
    if (platform == "xcb") {
        return !variable("DISPLAY").empty();
    }
    if (platform.starts_with("wayland")) {
        return !variable("WAYLAND_DISPLAY").empty();
    }
    return !platform.empty();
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
    "  --version     show the version and exit\n";

CommandLine parseCommandLine(std::span<const std::string_view> arguments) {
    CommandLine command;
    const auto given = [&](std::string_view argument) {
        return std::find(arguments.begin(), arguments.end(), argument) != arguments.end();
    };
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

bool displayAvailable(const std::function<std::string(const char* name)>& variable) {
    const std::string platforms = variable("QT_QPA_PLATFORM");
    if (platforms.empty()) {
        return !variable("DISPLAY").empty() || !variable("WAYLAND_DISPLAY").empty();
    }
    std::string_view rest = platforms;
    while (true) {
        const std::size_t end = rest.find(';');
        if (platformHasDisplay(rest.substr(0, end), variable)) {
            return true;
        }
        if (end == std::string_view::npos) {
            return false;
        }
        rest.remove_prefix(end + 1);
    }
}

}  // namespace velmora
