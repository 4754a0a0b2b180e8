#pragma once

#include <functional>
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
};

// "--help" or "--version" anywhere answers that; otherwise "--free-space" stands alone or is
// followed by "--notify" only, and a window start takes "--autostart" and "--bus-activated"
// only. Anything else is invalid.
CommandLine parseCommandLine(std::span<const std::string_view> arguments);

// The usage text "--help" prints and an invalid command line is answered with.
extern const std::string_view commandLineUsage;

// Whether Qt will find a display to open windows on: the platform named in QT_QPA_PLATFORM
// (a list separated by ";" needs one that works), else X11 or Wayland. X11 needs DISPLAY and
// Wayland WAYLAND_DISPLAY; the platforms that draw without a display (offscreen, minimal, …)
// always can. `variable` reads the environment (nothing: unset or empty).
bool displayAvailable(const std::function<std::string(const char* name)>& variable);

}  // namespace velmora
