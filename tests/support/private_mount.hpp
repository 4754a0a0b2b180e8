#pragma once

#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

namespace velmora::testing {

// What `runWithBindMount` answers when this machine cannot make the mount (no root, or a sandbox
// that forbids mount namespaces): the test should skip.
inline constexpr int mountUnavailable = 77;

// Runs `body` in a child process with a private mount namespace in which the folder `source` is
// bind-mounted onto the folder `target`; the mount goes with the child, so no test leaves one
// behind. Returns what `body` returned (0 to 76), `mountUnavailable`, or -1 when the child did
// not end normally.
inline int runWithBindMount(const std::string& source, const std::string& target,
                            const std::function<int()>& body) {
    const pid_t child = ::fork();
    if (child < 0) {
        return -1;
    }
    if (child == 0) {
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount(source.c_str(), target.c_str(), nullptr, MS_BIND, nullptr) != 0) {
            ::_exit(mountUnavailable);
        }
        ::_exit(body() & 0x3F);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

}  // namespace velmora::testing
