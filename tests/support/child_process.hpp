#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <optional>
#include <string>

namespace velmora::testing {

// Runs `body` in a forked child and returns the text it produced, or nothing when the child
// failed to report. For what a test may only do in a process of its own and must report in more
// than an exit code: give up privileges (`becomeNobody`), enter a private mount namespace. The
// child leaves with `_exit`, so nothing of the parent's test state is torn down twice. Keep the
// body to plain calls: only the forking thread lives on in the child.
inline std::optional<std::string> resultFromChild(const std::function<std::string()>& body) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) {
        return std::nullopt;
    }
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
        return std::nullopt;
    }
    if (child == 0) {
        ::close(pipeEnds[0]);
        const std::string result = body();
        const bool written = ::write(pipeEnds[1], result.data(), result.size()) ==
                             static_cast<ssize_t>(result.size());
        ::_exit(written ? 0 : 1);
    }
    ::close(pipeEnds[1]);
    std::string result;
    char chunk[512];
    for (ssize_t got; (got = ::read(pipeEnds[0], chunk, sizeof chunk)) != 0;) {
        if (got < 0) {
            break;
        }
        result.append(chunk, static_cast<std::size_t>(got));
    }
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return std::nullopt;
    }
    return result;
}

// Runs `body(1)` in a forked child and `body(0)` in this process at the same time (the child is
// let go just before this process starts), then waits for the child. True when both bodies
// returned true. For what two processes must do at once, such as two programs writing one store.
// The same rules as for `resultFromChild` hold for the child.
inline bool inTwoProcessesAtOnce(const std::function<bool(int process)>& body) {
    int start[2];
    if (::pipe(start) != 0) {
        return false;
    }
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(start[0]);
        ::close(start[1]);
        return false;
    }
    if (child == 0) {
        ::close(start[1]);
        char go = 0;
        const bool started = ::read(start[0], &go, 1) == 1;
        ::_exit(started && body(1) ? 0 : 1);
    }
    ::close(start[0]);
    const char go = 1;
    const bool started = ::write(start[1], &go, 1) == 1;
    ::close(start[1]);
    const bool own = started && body(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return own && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace velmora::testing
