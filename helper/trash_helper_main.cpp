// velmora-trash-helper: moves items the user may not move into the user's own trash, run as root
// through pkexec. See helper/trash_helper.hpp for the request and the checks.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string>
#include <string_view>

#include "helper/trash_helper.hpp"

namespace {

// Standard input up to one byte past the limit, so an oversized request is seen as such.
std::optional<std::string> readRequest() {
    std::string input;
    char buffer[65536];
    while (input.size() <= velmora::trashRequestMaxBytes) {
        const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return std::nullopt;
        }
        if (got == 0) {
            break;
        }
        input.append(buffer, static_cast<std::size_t>(got));
    }
    return input;
}

// Writes the whole reply; a reader that went away only loses it, and the exit status still
// tells what was done.
void writeReply(std::string_view reply) {
    ::signal(SIGPIPE, SIG_IGN);
    while (!reply.empty()) {
        const ssize_t written = ::write(STDOUT_FILENO, reply.data(), reply.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return;
        }
        reply.remove_prefix(static_cast<std::size_t>(written));
    }
}

int exitWith(velmora::TrashHelperExit exit) {
    return static_cast<int>(exit);
}

}  // namespace

int main() {
    using velmora::TrashHelperExit;
    ::umask(077);
    const std::optional<velmora::HelperCaller> caller =
        velmora::helperCaller(std::getenv("PKEXEC_UID"));
    // Without elevation the helper may only serve the user running it.
    if (!caller || (::geteuid() != 0 && caller->account.uid != ::getuid())) {
        return exitWith(TrashHelperExit::badRequest);
    }
    const std::optional<std::string> input = readRequest();
    const auto paths = input ? velmora::parseTrashRequest(*input) : std::nullopt;
    if (!paths) {
        return exitWith(TrashHelperExit::badRequest);
    }
    std::string reply;
    const TrashHelperExit exit = velmora::runTrashRequest(
        *paths, velmora::Trash(caller->trashOwner()), caller->uninstallPlaces(), &reply);
    writeReply(reply);
    return exitWith(exit);
}
