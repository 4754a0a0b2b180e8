#pragma once

#include <span>
#include <string>
#include <string_view>

namespace velmora {

// What the program was asked to do by its arguments (argv without the program's name).
struct CommandLine {
    enum class Action {
        window,     // start the program: a main window, or the tray at login
        freeSpace,  // print the startup disk's free space and exit
        help,       // print the usage and exit
        version,    // print the version and exit
        invalid,    // an argument the program does not know: the usage, and a failure
    };
    Action action = Action::window;
    bool notify = false;          // --free-space --notify: the answer as a notification too
    bool autostart = false;       // started by the autostart entry
    bool busActivated = false;    // started by the session bus for a call to its name
    std::string unknownArgument;  // the first argument that made it invalid
    // Qt's "-platform" and X11's "-display" when given: where Qt will look for a display.
    std::string qtPlatform;
    std::string qtDisplay;
};

// Qt's own options ("-session <id>" from a session manager, "-style Fusion", "-platform …",
// with one dash or two) are left to Qt and set aside first. Of the rest, "--help" or "--version"
// anywhere answers that; otherwise "--free-space" stands alone or is followed by "--notify"
// only, and a window start takes "--autostart" and "--bus-activated" only. Anything else is
// invalid, and so is a Qt option that lacks its value.
CommandLine parseCommandLine(std::span<const std::string_view> arguments);

// The usage text "--help" prints and an invalid command line is answered with.
extern const std::string_view commandLineUsage;

}  // namespace velmora
