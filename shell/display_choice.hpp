#pragma once

#include <functional>
#include <string>
#include <vector>

#include "shell/command_line.hpp"

namespace velmora {

// What the program can learn about the displays before Qt starts.
struct DisplayProbes {
    // Whether a connection to the X display or Wayland socket of that name is accepted now.
    std::function<bool(const std::string& display)> x11Reachable;
    std::function<bool(const std::string& display)> waylandReachable;
    bool waylandInstalled = false;  // Qt's Wayland platform plugin is there
};

// Where the program's windows can go. Qt ends the process when the platform it picks cannot
// start, so the program picks one that can, or learns why none can.
struct DisplayChoice {
    enum class Problem {
        none,               // `platform` starts
        noDisplay,          // no display is named for a platform that needs one
        unreachable,        // the displays in `unreachable` were named but refuse a connection
        noWaylandPlatform,  // only a Wayland display is named, and Qt cannot use it here
    };
    Problem problem = Problem::none;
    std::string platform;                  // the platform for Qt ("-platform"), as written
    std::vector<std::string> unreachable;  // with Problem::unreachable
    // Qt starts on `platform` unasked (it is the first it tries), so the command line it keeps,
    // which a session manager may save to restore the program, need not name it.
    bool qtsOwnPick = false;
};

// Chooses among the platforms the command line ("-platform") or QT_QPA_PLATFORM lists, in order;
// with neither, among X11 and Wayland in the order Qt prefers them (Wayland first in a Wayland
// session that is not GNOME's). X11 needs a reachable display ("-display", else DISPLAY), Wayland
// a reachable WAYLAND_DISPLAY and the plugin; the platforms that draw without a display
// (offscreen, minimal, …) always start. `variable` reads the environment (nothing: unset or
// empty).
DisplayChoice chooseDisplay(const CommandLine& command,
                            const std::function<std::string(const char* name)>& variable,
                            const DisplayProbes& probes);

// Why no window can be shown, as one sentence ("Velmora cannot open a window: …").
std::string noDisplaySentence(const DisplayChoice& choice);

// What a person who started the program by hand reads: the sentence, and without any display
// the variables that would give one (WAYLAND_DISPLAY only where Qt can use it).
std::string noDisplayMessage(const DisplayChoice& choice, bool waylandInstalled);

}  // namespace velmora
