#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/uninstall_places.hpp"
#include "platform/file_descriptor.hpp"
#include "platform/file_path.hpp"
#include "platform/trash/trash.hpp"

namespace velmora {

// The elevated trash helper: a separate small program that the desktop's elevation service
// (pkexec) runs as root for items the user may not move. It reads absolute paths, each ended by
// a NUL byte, from standard input, checks each one again itself, and moves each that passes into
// the calling user's trash (the user pkexec names in PKEXEC_UID); on standard output it says
// where each moved item went. It never runs a shell.

// The helper's exit status. pkexec keeps 126 (dismissed) and 127 (not authorised) for itself.
enum class TrashHelperExit : int {
    allMoved = 0,
    someNotMoved = 1,   // a path failed its checks or its move; the others were still moved
    badRequest = 2,     // no calling user, unreadable or oversized input: nothing was moved
    outsidePlaces = 3,  // a path lies outside the places an uninstall reaches: nothing was moved
};

// What the helper makes of one requested path.
enum class TrashRequestCheck {
    accepted,
    notAbsolute,
    notNormalised,  // ".", "..", an empty component or a trailing slash
    topLevel,       // "/" or a folder directly in it ("/usr", "/home", ...)
    linkInPath,     // a folder on the way is a link (the item itself may be one: it is moved)
    missing,        // a folder on the way or the item does not exist
    parentChanged,  // the folder was replaced while it was being opened
};

// Checks one path. When accepted, `parent` holds its folder, opened without links and still the
// folder the path names, so the move cannot be redirected after the check.
TrashRequestCheck checkTrashRequestPath(std::string_view path, FileDescriptor& parent);

namespace detail {

// The call that opens a requested path's folder. Tests replace it to swap the folder for another
// one, or for a link, at the moment it is opened.
struct TrashRequestCalls {
    std::function<FileDescriptor(std::string_view folder)> openFolder = openFolderWithoutLinks;
};

TrashRequestCheck checkTrashRequestPath(std::string_view path, FileDescriptor& parent,
                                        const TrashRequestCalls& calls);

}  // namespace detail

// The paths of a request: NUL-ended entries (the last NUL may be missing), empty entries ignored.
// Nothing when the input is larger than the limits below.
inline constexpr std::size_t trashRequestMaxBytes = 4 << 20;
inline constexpr std::size_t trashRequestMaxPaths = 100000;
std::optional<std::vector<std::string>> parseTrashRequest(std::string_view input);

// Checks and moves every path of a request into `trash`, in order; a failure does not stop the
// others. One password approves the whole list, so before anything moves every path must lie
// where an uninstall can need it (`places`); otherwise nothing moves at all. Each moved item's
// record goes to `reply` (catalogue/trash_reply.hpp), when given: where it went.
TrashHelperExit runTrashRequest(const std::vector<std::string>& paths, const Trash& trash,
                                const UninstallPlaces& places, std::string* reply = nullptr);

// The calling user of the elevation service, from the value of PKEXEC_UID: the user database's
// entry, its home with links resolved. Nothing when the value is missing, not a number, or names
// no account with an absolute home.
struct HelperCaller {
    UserAccount account;
    gid_t gid = 0;

    // The caller's home trash. pkexec gives the helper a clean environment, so the caller's
    // XDG_DATA_HOME is not known: the default place is the one every desktop uses.
    TrashOwner trashOwner() const;
    // The system's application and Library folders and the caller's own.
    UninstallPlaces uninstallPlaces() const;
};
std::optional<HelperCaller> helperCaller(const char* pkexecUid);

// The calling user's trash from the value of PKEXEC_UID: nothing when it is missing, not a
// number, or names no account.
std::optional<TrashOwner> trashOwnerForCaller(const char* pkexecUid);

}  // namespace velmora
