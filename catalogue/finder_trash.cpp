#include "catalogue/finder_trash.hpp"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string_view>
#include <thread>

#include "catalogue/trash_reply.hpp"
#include "platform/child_process.hpp"
#include "platform/directory_reader.hpp"
#include "platform/file_path.hpp"
#include "platform/standardized_path.hpp"

namespace velmora::FinderTrash {
namespace {

constexpr const char* elevationProgram = "/usr/bin/pkexec";
// The helper program's file name (helper/CMakeLists.txt); it is installed beside this program.
constexpr std::string_view trashHelperName = "velmora-trash-helper";
// pkexec's statuses when it did not run the helper.
constexpr int dismissedStatus = 126;
constexpr int notAuthorisedStatus = 127;

bool isExecutable(const std::string& path) {
    return !path.empty() && path.front() == '/' && ::access(path.c_str(), X_OK) == 0;
}

// A reply larger than this is cut; the items it leaves out are found in the Trash another way.
constexpr std::size_t replyLimit = std::size_t{1} << 20;

// The reply's places that the disk confirms: the requested item was `before[i]` and the same file
// now lies at the reported place, directly in the files/ folder of one of `trash`'s trash
// directories. The record's place follows from the item's; the reply is not asked for it.
std::vector<Landing> confirmedLandings(const std::vector<std::string>& urls,
                                       const std::vector<std::optional<FileIdentity>>& before,
                                       std::string_view reply, const Trash& trash) {
    std::vector<Landing> landed;
    for (TrashReplyEntry& entry : parseTrashReply(reply)) {
        const auto requested = std::find(urls.begin(), urls.end(), entry.requested);
        if (requested == urls.end() || !trash.holds(entry.landed)) {
            continue;
        }
        const std::optional<FileIdentity>& identity =
            before[static_cast<std::size_t>(requested - urls.begin())];
        const std::optional<ExactFileIdentity> there = ExactFileIdentity::ofPath(entry.landed);
        if (!identity || !there || there->file != *identity) {
            continue;
        }
        const std::string name(lastPathComponent(entry.landed));
        TrashedFile trashed;
        trashed.infoPath = parentPath(parentPath(entry.landed)) + "/info/" + name + ".trashinfo";
        trashed.path = std::move(entry.landed);
        trashed.identity = there;
        landed.push_back(Landing{std::move(entry.requested), std::move(trashed)});
    }
    return landed;
}

bool anyRemains(const std::vector<std::string>& urls) {
    for (const std::string& url : urls) {
        struct stat info {};
        // The item itself: a link the helper moved must be gone, not its target.
        if (::lstat(url.c_str(), &info) == 0) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::string Elevation::systemBusSocketPath() {
    constexpr std::string_view unixPath = "unix:path=";
    if (const char* address = ::getenv("DBUS_SYSTEM_BUS_ADDRESS")) {
        const std::string_view value(address);
        if (value.starts_with(unixPath)) {
            return std::string(value.substr(unixPath.size(), value.find(',') - unixPath.size()));
        }
    }
    return "/run/dbus/system_bus_socket";
}

Elevation Elevation::standard(const std::string& systemBusSocket,
                              const std::string& polkitService) {
    Elevation elevation;
    const std::optional<std::string> program = resolvedPath("/proc/self/exe");
    if (!program) {
        return elevation;
    }
    const std::string helper = parentPath(*program) + "/" + std::string(trashHelperName);
    struct stat socket {};
    if (::stat(systemBusSocket.c_str(), &socket) != 0 || !S_ISSOCK(socket.st_mode) ||
        ::access(polkitService.c_str(), R_OK) != 0) {
        elevation.missing = "polkit";
    } else if (!isExecutable(elevationProgram)) {
        elevation.missing = "pkexec";
    } else if (!isExecutable(helper)) {
        elevation.missing = trashHelperName;
    } else {
        elevation.command = {elevationProgram, helper};
    }
    // pkexec gives the helper a clean environment: it uses the default place, whatever this
    // process's XDG_DATA_HOME says.
    elevation.helperTrash = TrashOwner::forAccount(UserAccount::current(), ::getgid(), nullptr);
    return elevation;
}

Result sendDeleteEvent(const std::vector<std::string>& urls, const Elevation& elevation) {
    if (urls.empty()) {
        return Result::moved();
    }
    if (elevation.command.empty() || !isExecutable(elevation.command.front())) {
        return Result::unavailable(elevation.missing);
    }
    std::string request;
    for (const std::string& url : urls) {
        // A NUL inside a path would split it into two paths the user never chose.
        if (url.find('\0') != std::string::npos) {
            return Result::failed("invalid");
        }
        request += url;
        request += '\0';
    }
    if (elevation.helperTrash) {
        // A failure shows as the helper's own refusal.
        Trash(*elevation.helperTrash).makeHomeTrash();
    }
    std::vector<std::optional<FileIdentity>> before;
    before.reserve(urls.size());
    for (const std::string& url : urls) {
        before.push_back(identityAt(url));
    }
    std::string reply;
    ChildProcessOptions options;
    options.output = &reply;
    options.outputLimit = replyLimit;
    const ChildProcessOutcome outcome =
        runChildProcess(elevation.command, request, elevation.timeout, options);
    if (outcome.kind == ChildProcessOutcome::Kind::notStarted) {
        return Result::failed("unavailable");
    }
    if (!anyRemains(urls)) {
        Result moved = Result::moved();
        if (elevation.helperTrash) {
            moved.landed = confirmedLandings(urls, before, reply, Trash(*elevation.helperTrash));
        }
        return moved;
    }
    switch (outcome.kind) {
        case ChildProcessOutcome::Kind::exited:
            if (outcome.code == 0) {
                return Result::failed("");
            }
            if (outcome.code == dismissedStatus) {
                return Result::cancelled();
            }
            if (outcome.code == notAuthorisedStatus) {
                return Result::notAllowed();
            }
            return Result::failed(std::to_string(outcome.code));
        case ChildProcessOutcome::Kind::signalled:
            // As a shell reports a status ended by a signal.
            return Result::failed(std::to_string(128 + outcome.code));
        case ChildProcessOutcome::Kind::timedOut:
        case ChildProcessOutcome::Kind::cancelled:  // never asked for here
            return Result::failed("timeout");
        case ChildProcessOutcome::Kind::notStarted:
            break;
    }
    return Result::failed("unavailable");
}

std::future<Result> moveToTrash(std::vector<std::string> urls, Elevation elevation) {
    std::promise<Result> promise;
    std::future<Result> future = promise.get_future();
    if (urls.empty()) {
        promise.set_value(Result::moved());
        return future;
    }
    std::thread([urls = std::move(urls), elevation = std::move(elevation),
                 promise = std::move(promise)]() mutable {
        promise.set_value(sendDeleteEvent(urls, elevation));
    }).detach();
    return future;
}

}  // namespace velmora::FinderTrash
