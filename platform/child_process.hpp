#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

class CancellationFlag;

struct ChildProcessOutcome {
    enum class Kind {
        exited,      // `code` is the exit status
        signalled,   // `code` is the signal that ended it
        timedOut,    // still running at the deadline: stopped (see `ChildProcessOptions`)
        notStarted,  // `code` is the errno of the failed start
        cancelled,   // the caller's flag was set: asked to stop, as at the deadline
    };
    Kind kind = Kind::notStarted;
    int code = 0;
};

// Runs a program with `input` on its standard input and waits for it, at most `timeout`.
// `argv[0]` must be an absolute path: no search through PATH and never a shell, so nothing in
// the arguments or the input can change what runs. Standard output is discarded, standard error
// is shared (unless `ChildProcessOptions` keeps them), the environment is this process's, and
// signals start with their default handling. Blocks the calling thread.
ChildProcessOutcome runChildProcess(const std::vector<std::string>& argv, std::string_view input,
                                    std::chrono::milliseconds timeout);

// What a caller may add to a run.
struct ChildProcessOptions {
    // Read between waits (at least every 50 ms): once set the child is stopped as at the
    // deadline and the outcome is `cancelled`.
    const CancellationFlag* cancellation = nullptr;
    // When given, the child's standard error is kept here instead of shared: its first
    // `errorOutputLimit` bytes; the rest is read and dropped so the child never blocks on it.
    std::string* errorOutput = nullptr;
    std::size_t errorOutputLimit = std::size_t{64} * 1024;
    // The same for the child's standard output, which is otherwise discarded.
    std::string* output = nullptr;
    std::size_t outputLimit = std::size_t{64} * 1024;
    // With `ownProcessGroup` the child leads a process group of its own, and a stop (deadline or
    // cancellation) ends the whole group for sure: SIGTERM, then SIGKILL after `stopGrace`, and
    // the child is reaped before the call returns. Without it only the child is asked to stop
    // (SIGTERM) and, still running after the grace, is left to a background reaper: a program
    // running as another user (an elevation helper) cannot be killed by this one.
    bool ownProcessGroup = false;
    std::chrono::milliseconds stopGrace{1000};
};

// The same run with those additions.
ChildProcessOutcome runChildProcess(const std::vector<std::string>& argv, std::string_view input,
                                    std::chrono::milliseconds timeout,
                                    const ChildProcessOptions& options);

}  // namespace velmora
