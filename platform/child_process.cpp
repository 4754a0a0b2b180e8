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

// One of the child's output streams that is kept: the pipe's end to read, and where its first
// `limit` bytes go; the rest is read and dropped so the child never blocks on it.
struct KeptStream {
    FileDescriptor read;
    std::string* into = nullptr;
    std::size_t limit = 0;

    // Reads what the child wrote so far; false once the pipe is closed.
    bool drain() {
        char buffer[4096];
        while (true) {
            const ssize_t got = ::read(read.get(), buffer, sizeof buffer);
            if (got > 0) {
                const std::size_t room = limit - std::min(limit, into->size());
                into->append(buffer, std::min(room, static_cast<std::size_t>(got)));
                continue;
            }
            if (got < 0 && errno == EINTR) {
                continue;
            }
            return got < 0;  // EAGAIN: open and empty for now
        }
    }
};

// The ends of a run's channels: a socket for the child's standard input (ours to write, theirs
// to hand over) and, for each output stream that is kept, a pipe to read it from.
struct ChildChannels {
    FileDescriptor ours;
    FileDescriptor theirs;
    KeptStream errors;
    FileDescriptor errorWrite;
    KeptStream output;
    FileDescriptor outputWrite;
    int error = 0;  // the errno of a failed opening; then some ends are not open

    static ChildChannels open(const ChildProcessOptions& options) {
        ChildChannels channels;
        // A socket rather than a pipe: `send` with MSG_NOSIGNAL cannot raise SIGPIPE in this
        // process when the child stops reading.
        int sockets[2];
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sockets) != 0) {
            channels.error = errno;
            return channels;
        }
        channels.ours = FileDescriptor(sockets[0]);
        channels.theirs = FileDescriptor(sockets[1]);
        if (options.errorOutput != nullptr &&
            !channels.keep(channels.errors, channels.errorWrite, options.errorOutput,
                           options.errorOutputLimit)) {
            return channels;
        }
        if (options.output != nullptr) {
            channels.keep(channels.output, channels.outputWrite, options.output,
                          options.outputLimit);
        }
        return channels;
    }

  private:
    bool keep(KeptStream& stream, FileDescriptor& write, std::string* into, std::size_t limit) {
        int pipeEnds[2];
        if (::pipe2(pipeEnds, O_CLOEXEC) != 0) {
            error = errno;
            return false;
        }
        stream.read = FileDescriptor(pipeEnds[0]);
        write = FileDescriptor(pipeEnds[1]);
        ::fcntl(stream.read.get(), F_SETFL, O_NONBLOCK);
        into->clear();
        stream.into = into;
        stream.limit = limit;
        return true;
    }
};

// The child asked to stop while it leads a group of its own: the whole group ends for sure.
void stopProcessGroup(pid_t pid, std::chrono::milliseconds grace) {
    // The child is not reaped until the group has had its SIGKILL: while it is unreaped its
    // number, the group's id, cannot be taken by another process.
    ::kill(-pid, SIGTERM);
    const Clock::time_point graceEnd = Clock::now() + grace;
    while (Clock::now() < graceEnd && !hasEnded(pid)) {
        std::this_thread::sleep_for(pollSlice);
    }
    ::kill(-pid, SIGKILL);  // whatever of the group is left: the child, or what it started
    reaped(pid, true);
}

// The child alone asked to stop; one still running after the grace is left to a reaper.
void stopChild(pid_t pid, std::chrono::milliseconds grace) {
    ::kill(pid, SIGTERM);
    const Clock::time_point graceEnd = Clock::now() + grace;
    while (Clock::now() < graceEnd) {
        if (reaped(pid, false)) {
            return;
        }
        std::this_thread::sleep_for(pollSlice);
    }
    std::thread([pid] { reaped(pid, true); }).detach();
}

// A started child until it has ended or was stopped: fed its input, its output streams kept
// when asked, stopped at the deadline or once the caller's flag is set.
class RunningChild {
  public:
    RunningChild(pid_t pid, FileDescriptor input, KeptStream errors, KeptStream output,
                 std::string_view text, const ChildProcessOptions& options)
        : pid_(pid),
          processFd_(static_cast<int>(::syscall(SYS_pidfd_open, pid, 0))),
          input_(std::move(input)),
          streams_{std::move(errors), std::move(output)},
          text_(text),
          options_(options) {
        if (text_.empty()) {
            ::shutdown(input_.get(), SHUT_WR);
            writing_ = false;
        }
    }

    // The child's own end, or how it was stopped.
    ChildProcessOutcome runUntil(Clock::time_point deadline) {
        ChildProcessOutcome::Kind stoppedAs = ChildProcessOutcome::Kind::timedOut;
        while (true) {
            if (std::optional<ChildProcessOutcome> outcome = reaped(pid_, false)) {
                for (KeptStream& stream : streams_) {
                    if (stream.read) {
                        stream.drain();  // what is left in the pipe after the child ended
                    }
                }
                return *outcome;
            }
            if (options_.cancellation != nullptr && options_.cancellation->isCancelled()) {
                stoppedAs = ChildProcessOutcome::Kind::cancelled;
                break;
            }
            const Clock::time_point now = Clock::now();
            if (now >= deadline || !awaitChange(deadline - now)) {
                break;
            }
            for (KeptStream& stream : streams_) {
                if (stream.read && !stream.drain()) {
                    // Closed: the child (and whatever inherited it) is done writing.
                    stream.read.reset();
                }
            }
            if (writing_) {
                feedInput();
            }
        }
        if (options_.ownProcessGroup) {
            stopProcessGroup(pid_, options_.stopGrace);
        } else {
            stopChild(pid_, options_.stopGrace);
        }
        return ChildProcessOutcome{stoppedAs, 0};
    }

  private:
    // Waits, at most `left` and a slice, for the child's end, room for its input or its output.
    // False when the wait itself failed.
    bool awaitChange(Clock::duration left) const {
        auto wait = std::chrono::ceil<std::chrono::milliseconds>(left);
        if (!processFd_) {
            wait = std::min(wait, pollSlice);
        }
        if (options_.cancellation != nullptr) {
            wait = std::min(wait, cancellationSlice);
        }
        pollfd watched[4];
        nfds_t count = 0;
        if (processFd_) {
            watched[count++] = pollfd{processFd_.get(), POLLIN, 0};
        }
        if (writing_) {
            watched[count++] = pollfd{input_.get(), POLLOUT, 0};
        }
        for (const KeptStream& stream : streams_) {
            if (stream.read) {
                watched[count++] = pollfd{stream.read.get(), POLLIN, 0};
            }
        }
        return ::poll(watched, count, static_cast<int>(wait.count())) >= 0 || errno == EINTR;
    }

    // Writes what the socket takes now; once all is written its end is closed for writing.
    void feedInput() {
        const ssize_t sent =
            ::send(input_.get(), text_.data(), text_.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent > 0) {
            text_.remove_prefix(static_cast<std::size_t>(sent));
        } else if (sent < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
            text_ = {};  // the child closed its input: the rest is not wanted
        }
        if (text_.empty()) {
            ::shutdown(input_.get(), SHUT_WR);
            writing_ = false;
        }
    }

    pid_t pid_;
    FileDescriptor processFd_;  // not open where the system has no process descriptors
    FileDescriptor input_;
    KeptStream streams_[2];  // standard error and output, each open only when kept
    std::string_view text_;  // what is still to be written
    bool writing_ = true;
    ChildProcessOptions options_;
};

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
    ChildChannels channels = ChildChannels::open(options);
    if (channels.error != 0) {
        return ChildProcessOutcome{ChildProcessOutcome::Kind::notStarted, channels.error};
    }
    const SpawnedProcess started = spawnProcess(
        argv.front(), argv,
        SpawnOptions{.input = channels.theirs.get(),
                     .discardOutput = !channels.outputWrite,
                     .output = channels.outputWrite ? channels.outputWrite.get() : -1,
                     .errorOutput = channels.errorWrite ? channels.errorWrite.get() : -1,
                     .ownProcessGroup = options.ownProcessGroup});
    channels.theirs.reset();
    channels.errorWrite.reset();
    channels.outputWrite.reset();
    if (started.pid < 0) {
        return ChildProcessOutcome{ChildProcessOutcome::Kind::notStarted, started.error};
    }
    RunningChild child(started.pid, std::move(channels.ours), std::move(channels.errors),
                       std::move(channels.output), input, options);
    return child.runUntil(Clock::now() + timeout);
}

}  // namespace velmora
