#include "platform/process_launch.hpp"

#include <signal.h>
#include <spawn.h>

#include "platform/atomic_file.hpp"

extern char** environ;

namespace velmora {
namespace {

// The kernel caps a command line far below this.
constexpr std::size_t largestCommandLineBytes = 4 * 1024 * 1024;

class SpawnAttributes {
  public:
    SpawnAttributes() { ok_ = ::posix_spawnattr_init(&attributes_) == 0; }
    ~SpawnAttributes() {
        if (ok_) {
            ::posix_spawnattr_destroy(&attributes_);
        }
    }
    SpawnAttributes(const SpawnAttributes&) = delete;
    SpawnAttributes& operator=(const SpawnAttributes&) = delete;

    // A new program should not inherit what a GUI toolkit or test harness changed here.
    bool resetSignals() {
        if (!ok_) {
            return false;
        }
        sigset_t none;
        sigset_t defaults;
        sigemptyset(&none);
        sigemptyset(&defaults);
        sigaddset(&defaults, SIGPIPE);
        return ::posix_spawnattr_setsigmask(&attributes_, &none) == 0 &&
               ::posix_spawnattr_setsigdefault(&attributes_, &defaults) == 0 &&
               ::posix_spawnattr_setflags(&attributes_,
                                          POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF) == 0;
    }
    const posix_spawnattr_t* get() const { return &attributes_; }

  private:
    posix_spawnattr_t attributes_{};
    bool ok_ = false;
};

}  // namespace

std::vector<std::string> currentCommandLine() {
    std::vector<std::string> arguments;
    const auto text = readSmallFile("/proc/self/cmdline", largestCommandLineBytes);
    if (!text) {
        return arguments;
    }
    std::size_t start = 0;
    while (start < text->size()) {
        const std::size_t end = text->find('\0', start);
        const std::size_t stop = end == std::string::npos ? text->size() : end;
        arguments.emplace_back(text->substr(start, stop - start));
        start = stop + 1;
    }
    return arguments;
}

std::optional<pid_t> startProcess(const std::string& executable,
                                  const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 2);
    if (arguments.empty()) {
        argv.push_back(const_cast<char*>(executable.c_str()));
    }
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    SpawnAttributes attributes;
    if (!attributes.resetSignals()) {
        return std::nullopt;
    }
    pid_t pid = 0;
    // glibc reports a failed exec as the result of posix_spawn itself.
    if (::posix_spawn(&pid, executable.c_str(), nullptr, attributes.get(), argv.data(), environ) !=
        0) {
        return std::nullopt;
    }
    return pid;
}

}  // namespace velmora
