#include "catalogue/finder_trash.hpp"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string_view>
#include <thread>

#include "platform/child_process.hpp"
#include "platform/file_path.hpp"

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
    const ChildProcessOutcome outcome =
        runChildProcess(elevation.command, request, elevation.timeout);
    if (outcome.kind == ChildProcessOutcome::Kind::notStarted) {
        return Result::failed("unavailable");
    }
    if (!anyRemains(urls)) {
        return Result::moved();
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
