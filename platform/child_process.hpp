#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

struct ChildProcessOutcome {
    enum class Kind {
        exited,      // `code` is the exit status
        signalled,   // `code` is the signal that ended it
        timedOut,    // still running at the deadline: asked to stop, reaped in the background
        notStarted,  // `code` is the errno of the failed start
    };
    Kind kind = Kind::notStarted;
    int code = 0;
};

// Runs a program with `input` on its standard input and waits for it, at most `timeout`.
// `argv[0]` must be an absolute path: no search through PATH and never a shell, so nothing in
// the arguments or the input can change what runs. Standard output is discarded, standard error
// is shared, the environment is this process's, and signals start with their default handling.
// Blocks the calling thread.
ChildProcessOutcome runChildProcess(const std::vector<std::string>& argv, std::string_view input,
                                    std::chrono::milliseconds timeout);

}  // namespace velmora
