#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace velmora {

// The arguments this process was started with, the program name first, from /proc/self/cmdline.
// Empty when it cannot be read.
std::vector<std::string> currentCommandLine();

// Starts `executable` directly (no shell, no search of PATH) with `arguments` as its argv
// (the program name first) and this process's environment, with the default signal mask and
// SIGPIPE's default action. The process identifier, or nothing when it did not start (including
// when the executable could not be run). The caller reaps the child or leaves it to be
// inherited when it exits.
std::optional<pid_t> startProcess(const std::string& executable,
                                  const std::vector<std::string>& arguments);

}  // namespace velmora
