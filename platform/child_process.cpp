#include "platform/child_process.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <thread>

#include "platform/file_descriptor.hpp"

extern char** environ;

namespace velmora {
namespace {

using Clock = std::chrono::steady_clock;

// Without a process descriptor to wait on, the end of the child is looked for this often.
constexpr std::chrono::milliseconds kPollSlice{20};
// After the deadline the child gets this long to stop before it is left to a background reaper.
constexpr std::chrono::milliseconds kStopGrace{1000};

class SpawnSettings {
  public:
    SpawnSettings() {
        ::posix_spawn_file_actions_init(&actions_);
        ::posix_spawnattr_init(&attributes_);
    }
    ~SpawnSettings() {
        ::posix_spawn_file_actions_destroy(&actions_);
        ::posix_spawnattr_destroy(&attributes_);
    }
    SpawnSettings(const SpawnSettings&) = delete;
    SpawnSettings& operator=(const SpawnSettings&) = delete;

    posix_spawn_file_actions_t actions_;
    posix_spawnattr_t attributes_;
};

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

pid_t spawn(const std::vector<std::string>& argv, int inputFd, int& error) {
    SpawnSettings settings;
    ::posix_spawn_file_actions_adddup2(&settings.actions_, inputFd, STDIN_FILENO);
    ::posix_spawn_file_actions_addopen(&settings.actions_, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    sigset_t none;
    sigset_t all;
    ::sigemptyset(&none);
    ::sigfillset(&all);
    ::posix_spawnattr_setsigmask(&settings.attributes_, &none);
    ::posix_spawnattr_setsigdefault(&settings.attributes_, &all);
    ::posix_spawnattr_setflags(&settings.attributes_,
                               POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    std::vector<char*> arguments;
    arguments.reserve(argv.size() + 1);
    for (const std::string& argument : argv) {
        arguments.push_back(const_cast<char*>(argument.c_str()));
    }
    arguments.push_back(nullptr);
    pid_t pid = 0;
    error = ::posix_spawn(&pid, argv.front().c_str(), &settings.actions_, &settings.attributes_,
                          arguments.data(), environ);
    return error == 0 ? pid : -1;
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
    int error = 0;
    const pid_t pid = spawn(argv, theirs.get(), error);
    theirs.reset();
    if (pid < 0) {
        return ChildProcessOutcome{ChildProcessOutcome::Kind::notStarted, error};
    }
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
