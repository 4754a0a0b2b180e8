/*
 * Picks the Qt platform to open a window with and words the explanation when none will do.
 * chooseDisplay() builds an ordered candidate list from the command line, the environment or a
 * default, then takes the first candidate that passes its checks. Environment variables and
 * display tests come in as functions, so nothing here reads the system directly.
 * noDisplayMessage() builds on noDisplaySentence() and adds advice for some problems; both give an
 * empty string when the choice succeeded.
 */
#include "shell/display_choice.hpp"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace velmora {

namespace {

std::string lowered(std::string text) {
    // std::tolower is undefined for negative values other than EOF, which a plain char may hold,
    // so the bytes pass through as unsigned char.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Qt's own order when nothing names a platform: X11, except in a Wayland session; GNOME's
// Wayland session keeps X11 first, as Qt does there.
std::vector<std::string> defaultPlatforms(
    const std::function<std::string(const char* name)>& variable) {
    const bool waylandSession = variable("XDG_SESSION_TYPE") == "wayland";
    const bool gnome =
        lowered(variable("XDG_CURRENT_DESKTOP")).find("gnome") != std::string::npos ||
        lowered(variable("XDG_SESSION_DESKTOP")).find("gnome") != std::string::npos;
    if (waylandSession && !gnome) {
        return {"wayland", "xcb"};
    }
    return {"xcb", "wayland"};
}

// Empty entries are dropped, so "wayland;;xcb;" gives wayland and xcb, and ";" gives an empty
// list.
std::vector<std::string> listedPlatforms(std::string_view list) {
    std::vector<std::string> platforms;
    while (!list.empty()) {
        const std::size_t end = list.find(';');
        if (end != 0) {
            platforms.emplace_back(list.substr(0, end));
        }
        if (end == std::string_view::npos) {
            break;
        }
        list.remove_prefix(end + 1);
    }
    return platforms;
}

}  // namespace

DisplayChoice chooseDisplay(const CommandLine& command,
                            const std::function<std::string(const char* name)>& variable,
                            const DisplayProbes& probes) {
    // The command line wins over the environment, here and for the X display below.
    const std::string requested =
        command.qtPlatform.empty() ? variable("QT_QPA_PLATFORM") : command.qtPlatform;
    const std::vector<std::string> platforms =
        requested.empty() ? defaultPlatforms(variable) : listedPlatforms(requested);
    const std::string x11Display =
        command.qtDisplay.empty() ? variable("DISPLAY") : command.qtDisplay;
    const std::string waylandDisplay = variable("WAYLAND_DISPLAY");

    // Starts as noDisplay, which is what remains if the candidates are skipped for want of a
    // display name.
    DisplayChoice choice{DisplayChoice::Problem::noDisplay, {}, {}, false};
    const auto unreachable = [&choice](const std::string& display) {
        choice.problem = DisplayChoice::Problem::unreachable;
        // Two candidates can share a display, as in "xcb;xcb:…"; it is named once.
        if (std::find(choice.unreachable.begin(), choice.unreachable.end(), display) ==
            choice.unreachable.end()) {
            choice.unreachable.push_back(display);
        }
    };
    bool waylandWithoutPlugin = false;
    for (std::size_t i = 0; i < platforms.size(); ++i) {
        const std::string& platform = platforms[i];
        // Options follow the name after a colon ("xcb:…").
        const std::string_view name = std::string_view(platform).substr(0, platform.find(':'));
        if (name == "xcb") {
            if (x11Display.empty()) {
                continue;
            }
            // A probe that was not supplied counts as a display that cannot be reached.
            if (!probes.x11Reachable || !probes.x11Reachable(x11Display)) {
                unreachable(x11Display);
                continue;
            }
        } else if (name.starts_with("wayland")) {
            if (waylandDisplay.empty()) {
                continue;
            }
            if (!probes.waylandInstalled) {
                waylandWithoutPlugin = true;
                continue;
            }
            if (!probes.waylandReachable || !probes.waylandReachable(waylandDisplay)) {
                unreachable(waylandDisplay);
                continue;
            }
        }
        // Names other than these two kinds, such as offscreen, get here without a check. The
        // platform is returned with its options, and the last field tells whether it was the first
        // candidate.
        return {DisplayChoice::Problem::none, platform, {}, i == 0};
    }
    // An unreachable display takes precedence over the missing plugin: with a dead X display and
    // no Wayland plugin, the sentence names the display.
    if (choice.problem == DisplayChoice::Problem::noDisplay && waylandWithoutPlugin) {
        choice.problem = DisplayChoice::Problem::noWaylandPlatform;
    }
    return choice;
}

std::string noDisplaySentence(const DisplayChoice& choice) {
    std::string sentence = "Velmora cannot open a window: ";
    switch (choice.problem) {
        case DisplayChoice::Problem::none:
            return {};
        case DisplayChoice::Problem::noDisplay:
            return sentence + "there is no display.";
        case DisplayChoice::Problem::noWaylandPlatform:
            return sentence + "Qt's Wayland platform is not installed.";
        case DisplayChoice::Problem::unreachable:
            break;
    }
    // Two entries, :0 and wayland-0, give "the displays :0 and wayland-0 cannot be reached."
    sentence += choice.unreachable.size() == 1 ? "the display " : "the displays ";
    for (std::size_t i = 0; i < choice.unreachable.size(); ++i) {
        if (i > 0) {
            sentence += " and ";
        }
        sentence += choice.unreachable[i];
    }
    return sentence + " cannot be reached.";
}

std::string noDisplayMessage(const DisplayChoice& choice, bool waylandInstalled) {
    std::string message = noDisplaySentence(choice);
    switch (choice.problem) {
        case DisplayChoice::Problem::none:
            return {};
        case DisplayChoice::Problem::noWaylandPlatform:
            return message +
                   " Install the Debian package qt6-wayland, or set DISPLAY to show it on an X "
                   "display.";
        case DisplayChoice::Problem::unreachable:
            return message;
        case DisplayChoice::Problem::noDisplay:
            break;
    }
    // Only noDisplay arrives here; WAYLAND_DISPLAY is suggested only when the platform that would
    // use it is installed.
    return message + (waylandInstalled ? " Set DISPLAY or WAYLAND_DISPLAY to show it on a desktop."
                                       : " Set DISPLAY to show it on a desktop.");
}

}  // namespace velmora
