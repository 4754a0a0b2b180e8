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

}  // namespace velmora::testing
