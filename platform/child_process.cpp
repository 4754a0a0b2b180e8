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

#include "platform/cancellation_flag.hpp"
#include "platform/file_descriptor.hpp"
#include "platform/process_launch.hpp"

namespace velmora {
namespace {

using Clock = std::chrono::steady_clock;

// Without a process descriptor to wait on, the end of the child is looked for this often.
constexpr std::chrono::milliseconds pollSlice{20};
// How often a run that can be cancelled looks at its flag.
constexpr std::chrono::milliseconds cancellationSlice{50};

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

// Whether the child has ended, leaving it unreaped.
bool hasEnded(pid_t pid) {
    siginfo_t info{};
    int result = 0;
    do {
        result = ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT);
    } while (result < 0 && errno == EINTR);
    return result == 0 && info.si_pid == pid;
}

}  // namespace

ChildProcessOutcome runChildProcess(const std::vector<std::string>& argv, std::string_view input,
                                    std::chrono::milliseconds timeout) {
    return runChildProcess(argv, input, timeout, ChildProcessOptions{});
}

ChildProcessOutcome runChildProcess(const std::vector<std::string>& argv, std::string_view input,
                                    std::chrono::milliseconds timeout,
                                    const ChildProcessOptions& options) {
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
    FileDescriptor errorRead;
    FileDescriptor errorWrite;
    if (options.errorOutput != nullptr) {
        int pipeEnds[2];
        if (::pipe2(pipeEnds, O_CLOEXEC) != 0) {
            return ChildProcessOutcome{ChildProcessOutcome::Kind::notStarted, errno};
        }
        errorRead = FileDescriptor(pipeEnds[0]);
        errorWrite = FileDescriptor(pipeEnds[1]);
        ::fcntl(errorRead.get(), F_SETFL, O_NONBLOCK);
        options.errorOutput->clear();
    }
    const SpawnedProcess started =
        spawnProcess(argv.front(), argv,
                     SpawnOptions{.input = theirs.get(),
                                  .discardOutput = true,
                                  .errorOutput = errorWrite ? errorWrite.get() : -1,
                                  .ownProcessGroup = options.ownProcessGroup});
    theirs.reset();
    errorWrite.reset();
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
    // Reads what the child wrote to its standard error so far; false once the pipe is closed.
    const auto drainErrors = [&] {
        char buffer[4096];
        while (true) {
            const ssize_t got = ::read(errorRead.get(), buffer, sizeof buffer);
            if (got > 0) {
                std::string& kept = *options.errorOutput;
                const std::size_t room =
                    options.errorOutputLimit - std::min(options.errorOutputLimit, kept.size());
                kept.append(buffer, std::min(room, static_cast<std::size_t>(got)));
                continue;
            }
            if (got < 0 && errno == EINTR) {
                continue;
            }
            return got < 0;  // EAGAIN: open and empty for now
        }
    };
    const Clock::time_point deadline = Clock::now() + timeout;
    ChildProcessOutcome::Kind stoppedAs = ChildProcessOutcome::Kind::timedOut;
    while (true) {
        if (std::optional<ChildProcessOutcome> outcome = reaped(pid, false)) {
            if (errorRead) {
                drainErrors();  // what is left in the pipe after the child ended
            }
            return *outcome;
        }
        if (options.cancellation != nullptr && options.cancellation->isCancelled()) {
            stoppedAs = ChildProcessOutcome::Kind::cancelled;
            break;
        }
        const Clock::time_point now = Clock::now();
        if (now >= deadline) {
            break;
        }
        auto wait = std::chrono::ceil<std::chrono::milliseconds>(deadline - now);
        if (!processFd) {
            wait = std::min(wait, pollSlice);
        }
        if (options.cancellation != nullptr) {
            wait = std::min(wait, cancellationSlice);
        }
        pollfd watched[3];
        nfds_t count = 0;
        if (processFd) {
            watched[count++] = pollfd{processFd.get(), POLLIN, 0};
        }
        if (writing) {
            watched[count++] = pollfd{ours.get(), POLLOUT, 0};
        }
        if (errorRead) {
            watched[count++] = pollfd{errorRead.get(), POLLIN, 0};
        }
        if (::poll(watched, count, static_cast<int>(wait.count())) < 0 && errno != EINTR) {
            break;
        }
        if (errorRead && !drainErrors()) {
            errorRead.reset();  // closed: the child (and whatever inherited it) is done writing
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
    if (options.ownProcessGroup) {
        // The child is not reaped until the group has had its SIGKILL: while it is unreaped its
        // number, the group's id, cannot be taken by another process.
        ::kill(-pid, SIGTERM);
        const Clock::time_point graceEnd = Clock::now() + options.stopGrace;
        while (Clock::now() < graceEnd && !hasEnded(pid)) {
            std::this_thread::sleep_for(pollSlice);
        }
        ::kill(-pid, SIGKILL);  // whatever of the group is left: the child, or what it started
        reaped(pid, true);
        return ChildProcessOutcome{stoppedAs, 0};
    }
    ::kill(pid, SIGTERM);
    const Clock::time_point graceEnd = Clock::now() + options.stopGrace;
    while (Clock::now() < graceEnd) {
        if (reaped(pid, false)) {
            return ChildProcessOutcome{stoppedAs, 0};
        }
        std::this_thread::sleep_for(pollSlice);
    }
    std::thread([pid] { reaped(pid, true); }).detach();
    return ChildProcessOutcome{stoppedAs, 0};
}

}  // namespace velmora
