#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// Whether the program opens at login.
enum class LoginItemStatus {
    notRegistered,  // no autostart entry, an unreadable one, or one the user hid or switched off
    enabled,
};

// The program's login item on a desktop that follows the XDG autostart rules: an entry
// `<autostart folder>/<application id>.desktop` that runs our own executable with `--autostart`,
// so that a login launch can be told apart from an ordinary one.
class LoginItem {
  public:
    // `executable` is the absolute path the entry runs.
    LoginItem(std::string autostartFolder, std::string applicationId, std::string executable);

    // The entry of this program: $XDG_CONFIG_HOME/autostart, the id of the installed desktop
    // entry and `loginExecutable` of the executable behind /proc/self/exe (empty when it cannot
    // be read and nothing is installed, so that `registerItem` fails rather than writing an
    // entry that runs nothing).
    static LoginItem forThisProgram();

    // Enabled when the entry exists, is a well-formed desktop entry, is not Hidden=true and not
    // X-GNOME-Autostart-enabled=false.
    LoginItemStatus status() const;
    // Whether anything is at the entry's place, readable or not, on or off.
    bool exists() const;
    // Writes the entry atomically, replacing any earlier one (a hidden one included). False
    // when it could not be written; an earlier entry is then untouched.
    bool registerItem() const;
    // Removes the entry. True when no entry is left afterwards. Nothing is removed from an
    // autostart folder that is not the user's own (`isOwnFolder`).
    bool unregister() const;
    // An entry exactly as the program writes it (`detail::autostartEntry`) that runs another
    // program than this one (a build folder's copy, before `make install`) is written again for
    // this one, so the next login starts the program in use. True when it was rewritten; an
    // entry that is already ours, or one the user turned off or changed in any way, is left as
    // it is.
    bool followThisProgram() const;

    std::string entryPath() const;

  private:
    std::string autostartFolder_;
    std::string applicationId_;
    std::string executable_;
};

// The id the program's desktop entry is installed under.
inline constexpr std::string_view programId = "velmora";
// The argument the autostart entry adds to the command.
inline constexpr std::string_view autostartArgument = "--autostart";

// Where the build's install rules put the program (`<prefix>/bin/velmora`).
std::string_view installedProgram();

namespace detail {

// `argument` as one quoted argument of an Exec line, as the value is written in the file: in
// double quotes with `"`, `` ` ``, `$` and `\` escaped by a backslash, `%` doubled, and then the
// string escapes of the file format applied (a backslash doubled, control characters as \n, \t
// and \r).
std::string execArgument(std::string_view argument);

// What a login runs: the installed program when there is one (an executable file at
// `installed`), so that a copy started from a build folder does not tie every login to that
// folder; otherwise `own`, the running executable.
std::string loginExecutable(std::string_view own, std::string_view installed);

// The whole autostart entry for `executable`.
std::string autostartEntry(std::string_view executable);

}  // namespace detail

}  // namespace velmora
