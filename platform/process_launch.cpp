/*
 * Starts another program with posix_spawn as a set of options asks. spawnProcess builds a
 * SpawnSettings, whose prepare turns the options into attributes (signals, process group) and file
 * actions (the standard streams), then passes both with the argument list to posix_spawn and
 * returns a pid or an error number. Nothing here waits for the child, so a caller that gets a pid
 * has to reap it.
 */
#include "platform/process_launch.hpp"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <unistd.h>

#include <cerrno>

extern char** environ;

namespace velmora {
namespace {

// Both halves of posix_spawn's settings, released together.
class SpawnSettings {
  public:
    // Both parts are initialised or neither: when the second fails, the first is released here and
    // `ok_` goes back to false, which keeps the destructor from touching either.
    SpawnSettings() {
        ok_ = ::posix_spawn_file_actions_init(&actions_) == 0;
        if (ok_ && ::posix_spawnattr_init(&attributes_) != 0) {
            ::posix_spawn_file_actions_destroy(&actions_);
            ok_ = false;
        }
    }
    ~SpawnSettings() {
        if (ok_) {
            ::posix_spawn_file_actions_destroy(&actions_);
            ::posix_spawnattr_destroy(&attributes_);
        }
    }
    // A copy would make two destructors release the same settings.
    SpawnSettings(const SpawnSettings&) = delete;
    SpawnSettings& operator=(const SpawnSettings&) = delete;

    // Returns 0 or the errno of the first step that failed.
    int prepare(const SpawnOptions& options) {
        if (!ok_) {
            // The constructor keeps no error number, so a failed initialisation is reported as
            // lack of memory.
            return ENOMEM;
        }
        sigset_t none;
        sigset_t all;
        ::sigemptyset(&none);
        ::sigfillset(&all);
        int error = ::posix_spawnattr_setsigmask(&attributes_, &none);
        if (error == 0) {
            error = ::posix_spawnattr_setsigdefault(&attributes_, &all);
        }
        if (error == 0 && options.ownProcessGroup) {
            // Group 0 means the child's own pid becomes the group's id.
            error = ::posix_spawnattr_setpgroup(&attributes_, 0);
        }
        if (error == 0) {
            // The values set above take effect only through these flags; without
            // POSIX_SPAWN_SETSIGMASK, for example, the child would inherit the caller's signal
            // mask.
            const short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF |
                                (options.ownProcessGroup ? POSIX_SPAWN_SETPGROUP : 0);
            error = ::posix_spawnattr_setflags(&attributes_, flags);
        }
        // The child carries out file actions in the order they are added, so a later one sees what
        // an earlier one changed: with `discardOutput` and an `errorOutput` of 1, standard error
        // goes to /dev/null as well.
        if (error == 0 && options.input >= 0) {
            error = ::posix_spawn_file_actions_adddup2(&actions_, options.input, STDIN_FILENO);
        }
        if (error == 0 && options.discardOutput) {
            error = ::posix_spawn_file_actions_addopen(&actions_, STDOUT_FILENO, "/dev/null",
                                                       O_WRONLY, 0);
        } else if (error == 0 && options.output >= 0) {
            error = ::posix_spawn_file_actions_adddup2(&actions_, options.output, STDOUT_FILENO);
        }
        if (error == 0 && options.errorOutput >= 0) {
            error =
                ::posix_spawn_file_actions_adddup2(&actions_, options.errorOutput, STDERR_FILENO);
        }
        return error;
    }

    const posix_spawn_file_actions_t* actions() const { return &actions_; }
    const posix_spawnattr_t* attributes() const { return &attributes_; }

  private:
    posix_spawn_file_actions_t actions_{};
    posix_spawnattr_t attributes_{};
    bool ok_ = false;
};

}  // namespace

SpawnedProcess spawnProcess(const std::string& executable,
                            const std::vector<std::string>& arguments,
                            const SpawnOptions& options) {
    SpawnSettings settings;
    if (const int error = settings.prepare(options); error != 0) {
        return {-1, error};
    }
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const std::string& argument : arguments) {
        // The pointers borrow from `arguments`, which must stay unchanged until posix_spawn
        // returns. The cast only fits its parameter type; the strings are not written to.
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    // glibc reports a failed exec as the result of posix_spawn itself.
    const int error = ::posix_spawn(&pid, executable.c_str(), settings.actions(),
                                    settings.attributes(), argv.data(), environ);
    return error == 0 ? SpawnedProcess{pid, 0} : SpawnedProcess{-1, error};
}

}  // namespace velmora
