#pragma once

#include <chrono>
#include <future>
#include <optional>
#include <string>
#include <vector>

#include "platform/trash/trash.hpp"

// Moving to the Trash what the user may not move: the elevated trash helper (a small program of
// ours in helper/) run through the desktop's elevation service, which asks
// for an administrator's password itself. The disk has the final word: a request is `moved` when
// none of its items is left in place, whatever the helper answered. No state.
namespace velmora::FinderTrash {

// Where the helper put one requested item.
struct Landing {
    std::string original;  // the requested path
    TrashedFile trashed;   // its place in a trash's files/ folder, the record's beside it
};

// The outcome of one request.
struct Result {
    enum class Kind {
        failed,      // items remain for another reason; `reason` says which
        moved,       // every item is gone from its place (or there were none)
        cancelled,   // items remain and the user dismissed the password prompt
        notAllowed,  // items remain and the user may not act as administrator
    };
    Kind kind = Kind::moved;
    // failed only: "unavailable" (no elevation service or helper), "timeout", "invalid" (a path
    // that no file can have), the helper's exit status in decimal, or empty when the helper
    // reported success although an item remains.
    std::string reason;
    // "unavailable" only: what this system lacks for the password prompt, as `Elevation` found
    // it ("polkit", "pkexec", "velmora-trash-helper"); empty when that is not known.
    std::string missing = {};
    // moved only: where the helper said it put items, each confirmed on the disk (the item there
    // is the one that was requested, in one of the user's trashes); an item it said nothing of
    // is not here.
    std::vector<Landing> landed = {};

    static Result failed(std::string reason) { return Result{Kind::failed, std::move(reason)}; }
    static Result unavailable(std::string missing) {
        return Result{Kind::failed, "unavailable", std::move(missing)};
    }
    static Result moved() { return Result{Kind::moved, {}}; }
    static Result cancelled() { return Result{Kind::cancelled, {}}; }
    static Result notAllowed() { return Result{Kind::notAllowed, {}}; }

    // Where the items went is no part of what a result is.
    bool operator==(const Result& other) const {
        return kind == other.kind && reason == other.reason && missing == other.missing;
    }
};

// How the helper is started: the program and arguments (argv, never a shell) to which the
// request goes on standard input, and how long to wait for it, the password prompt included.
struct Elevation {
    std::vector<std::string> command;
    std::chrono::milliseconds timeout = std::chrono::seconds(600);
    // The trash the helper moves items to, made here first when missing: acting for the user,
    // the helper refuses to make the user's trash folder itself.
    std::optional<TrashOwner> helperTrash;
    // Why `command` is empty: the first thing missing of polkit, pkexec and the helper.
    std::string missing;

    // pkexec with the helper installed beside this program, and the home trash where the helper
    // looks for it. An empty command (so `unavailable`) with what is missing when polkit (its
    // service on a running system bus), pkexec or the helper is not there: pkexec without polkit
    // answers as if the account were refused, which would send the user to an administrator
    // for a piece of software that is simply not installed or not running.
    static Elevation standard(const std::string& systemBusSocket = systemBusSocketPath(),
                              const std::string& polkitService = defaultPolkitService);

    static constexpr const char* defaultPolkitService =
        "/usr/share/dbus-1/system-services/org.freedesktop.PolicyKit1.service";
    // The system bus's socket: DBUS_SYSTEM_BUS_ADDRESS's "unix:path=", else the standard one.
    static std::string systemBusSocketPath();
};

// Runs one request and waits for it: the paths go to the helper NUL-ended on standard input, and
// its reply (catalogue/trash_reply.hpp) says where they went, which counts only for an item
// found there as the file that was requested, in `elevation.helperTrash`'s trashes. Blocking;
// meant for a background thread. pkexec's own statuses decide the result when items remain:
// 126 → cancelled, 127 → notAllowed.
Result sendDeleteEvent(const std::vector<std::string>& urls, const Elevation& elevation);

// An empty list answers `moved` at once without starting anything. Otherwise the request runs on
// a detached thread of its own; once started it runs to its end, and the future gets its result.
std::future<Result> moveToTrash(std::vector<std::string> urls,
                                Elevation elevation = Elevation::standard());

}  // namespace velmora::FinderTrash
