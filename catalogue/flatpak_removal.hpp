#pragma once

#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/installed_app.hpp"
#include "platform/cancellation_flag.hpp"

// Uninstalling a Flatpak app with the `flatpak` program itself: only it may change an
// installation, and for the system's it asks for the administrator's password on its own. The
// app does not go to the Trash. The disk has the final word: the app counts as uninstalled once
// its deployment in use is gone, whatever the program answered. No state.
namespace velmora::FlatpakRemoval {

struct Result {
    enum class Kind {
        uninstalled,  // the app's deployment is gone
        failed,       // it is still installed; `reason` says why
        cancelled,    // it is still installed and the run was stopped before it ended
    };
    enum class Reason {
        none,            // not failed
        flatpakError,    // flatpak said no: `message` holds its own words
        unavailable,     // there is no flatpak program, or it could not be started
        timedOut,        // it did not end in time and was stopped
        stillInstalled,  // it reported success but the app is still there
        invalid,         // the record names no Flatpak app flatpak could be asked about
    };
    Kind kind = Kind::uninstalled;
    Reason reason = Reason::none;
    // flatpakError only: what it said, every line that says something, one per "\n", without
    // control characters or the "error: " before a line.
    std::string message;

    static Result uninstalled() { return {}; }
    static Result failed(Reason reason, std::string message = {}) {
        return {Kind::failed, reason, std::move(message)};
    }
    static Result cancelled() { return {Kind::cancelled, Reason::none, {}}; }

    bool operator==(const Result&) const = default;
};

// How flatpak is run: the program's absolute path (empty: unavailable), how long to wait for
// it, a password prompt included, and how long a stopped run may take to end before it and
// everything it started are killed.
struct Runner {
    std::string program;
    std::chrono::milliseconds timeout = std::chrono::seconds(600);
    std::chrono::milliseconds stopGrace = std::chrono::seconds(2);

    // The first of /usr/bin/flatpak, /usr/local/bin/flatpak and /bin/flatpak that can be run;
    // PATH is not searched, so nothing a user's folder holds stands in for it.
    static Runner standard();
};

// The arguments for uninstalling `app`: "uninstall", "--noninteractive", "--user" or
// "--system" by its installation, then its id. Empty for anything but a Flatpak with a valid id.
std::vector<std::string> uninstallArguments(const InstalledApp& app);

// Runs flatpak for `app` and waits for it (blocking; for a background thread). Its standard
// error is kept for the reason; a run stopped by a signal, or through `cancellation`, counts as
// cancelled. A stopped run (cancelled or timed out) has ended, with all it started, before the
// answer, and the answer is the disk's: a flatpak that removed the app while being stopped
// reports it uninstalled.
Result uninstall(const InstalledApp& app, const Runner& runner,
                 const CancellationFlag* cancellation = nullptr);

// `uninstall` on a detached thread of its own; once started it runs to its end, unless
// `cancellation` is set, and the future gets its result. The thread ends with the run.
std::future<Result> uninstallInBackground(InstalledApp app, Runner runner,
                                          std::shared_ptr<CancellationFlag> cancellation);

}  // namespace velmora::FlatpakRemoval
