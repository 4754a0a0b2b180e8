#include "platform/child_process.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <thread>

#include "platform/file_descriptor.hpp"
#include "platform/process_launch.hpp"

namespace velmora {
namespace {

using Clock = std::chrono::steady_clock;

// Without a process descriptor to wait on, the end of the child is looked for this often.
constexpr std::chrono::milliseconds kPollSlice{20};
// After the deadline the child gets this long to stop before it is left to a background reaper.
constexpr std::chrono::milliseconds kStopGrace{1000};

std::optional<ChildProcessOutcome> reaped(pid_t pid, bool block) {
    int status = 0;
    pid_t done = 0;
    do {
        done = ::waitpid(pid, &status, block ? 0 : WNOHANG);
    } while (done < 0 && errno == EINTR);
    if (done != pid) {
        return std::nullopt;
    }
    if (WIFSIGNALED(status)) {
        return ChildProcessOutcome{ChildProcessOutcome::Kind::signalled, WTERMSIG(status)};
    }
    return ChildProcessOutcome{ChildProcessOutcome::Kind::exited, WEXITSTATUS(status)};
}

}  // namespace

ChildProcessOutcome runChildProcess(const std::vector<std::string>& argv, std::string_view input,
                                    std::chrono::milliseconds timeout) {
    if (argv.empty() || argv.front().empty() || argv.front().front() != '/') {
        return ChildProcessOutcome{ChildProcessOutcome::Kind::notStarted, EINVAL};
    }
    // A socket rather than a pipe: `send` with MSG_NOSIGNAL cannot raise SIGPIPE in this process
    // when the child stops reading.
    int sockets[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sockets) != 0) {
        return ChildProcessOutcome{ChildProcessOutcome::Kind::notStarted, errno};
    }
    FileDescriptor ours(sockets[0]);
    FileDescriptor theirs(sockets[1]);
    const SpawnedProcess started = spawnProcess(
        argv.front(), argv, SpawnOptions{.input = theirs.get(), .discardOutput = true});
    theirs.reset();
    if (started.pid < 0) {
        return ChildProcessOutcome{ChildProcessOutcome::Kind::notStarted, started.error};
    }
    const pid_t pid = started.pid;
    const FileDescriptor processFd(static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)));
    bool writing = true;
    if (input.empty()) {
        ::shutdown(ours.get(), SHUT_WR);
        writing = false;
    }
    const Clock::time_point deadline = Clock::now() + timeout;
    while (true) {
        if (std::optional<ChildProcessOutcome> outcome = reaped(pid, false)) {
            return *outcome;
        }
        const Clock::time_point now = Clock::now();
        if (now >= deadline) {
            break;
        }
        auto wait = std::chrono::ceil<std::chrono::milliseconds>(deadline - now);
        if (!processFd) {
            wait = std::min(wait, kPollSlice);
        }
        pollfd watched[2];
        nfds_t count = 0;
        if (processFd) {
            watched[count++] = pollfd{processFd.get(), POLLIN, 0};
        }
        if (writing) {
            watched[count++] = pollfd{ours.get(), POLLOUT, 0};
        }
        if (::poll(watched, count, static_cast<int>(wait.count())) < 0 && errno != EINTR) {
            break;
        }
        if (writing) {
            const ssize_t sent =
                ::send(ours.get(), input.data(), input.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
            if (sent > 0) {
                input.remove_prefix(static_cast<std::size_t>(sent));
            } else if (sent < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
                input = {};  // the child closed its input: the rest is not wanted
            }
            if (input.empty()) {
                ::shutdown(ours.get(), SHUT_WR);
                writing = false;
            }
        }
    }
    ::kill(pid, SIGTERM);
    const Clock::time_point graceEnd = Clock::now() + kStopGrace;
    while (Clock::now() < graceEnd) {
        if (reaped(pid, false)) {
            return ChildProcessOutcome{ChildProcessOutcome::Kind::timedOut, 0};
        }
        std::this_thread::sleep_for(kPollSlice);
    }
    std::thread([pid] { reaped(pid, true); }).detach();
    return ChildProcessOutcome{ChildProcessOutcome::Kind::timedOut, 0};
}

}  // namespace velmora
