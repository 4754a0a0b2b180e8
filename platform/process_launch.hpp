#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace velmora {

// The one way this program starts another: `executable` directly (no shell, no search of PATH)
// with `arguments` as its argv (the program name first) and this process's environment. The new
// program starts with no signal blocked and every signal at its default action, whatever a GUI
// toolkit or a test harness changed here. With `input` at 0 or above, that descriptor becomes its
// standard input; with `discardOutput`, its standard output goes to /dev/null, else with `output`
// at 0 or above that descriptor becomes it; with `errorOutput` at 0 or above, that descriptor
// becomes its standard error. With `ownProcessGroup` it leads a
// new process group (its id is the process's), so it and whatever it starts can be ended together.
struct SpawnOptions {
    int input = -1;
    bool discardOutput = false;
    int output = -1;
    int errorOutput = -1;
    bool ownProcessGroup = false;
};
struct SpawnedProcess {
    pid_t pid = -1;  // -1 when it did not start
    int error = 0;   // the errno of the failed start (a failed exec included)
};
SpawnedProcess spawnProcess(const std::string& executable,
                            const std::vector<std::string>& arguments,
                            const SpawnOptions& options = {});

}  // namespace velmora
