#pragma once

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace velmora::testing {

// The account that owns nothing: a folder it may not list really is unreadable to it, also on
// CI machines that run the tests as root.
inline constexpr uid_t nobodyID = 65534;

// In a child process: gives up root for `nobodyID`; true also when there was no root to give up.
inline bool becomeNobody() {
    return ::geteuid() != 0 ||
           (::setgroups(0, nullptr) == 0 && ::setgid(nobodyID) == 0 && ::setuid(nobodyID) == 0);
}

// Runs `body` in a child process that has given up root for `nobodyID` (when it had root) and
// returns the child's result: what `body` returned (0 to 255), or -1 when the child could not
// be started, drop its privileges or end normally.
inline int runUnprivileged(const std::function<int()>& body) {
    const pid_t child = ::fork();
    if (child < 0) {
        return -1;
    }
    if (child == 0) {
        if (!becomeNobody()) {
            ::_exit(255);
        }
        ::_exit(body() & 0xFF);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        return -1;
    }
    const int code = WEXITSTATUS(status);
    return code == 255 ? -1 : code;
}

}  // namespace velmora::testing
