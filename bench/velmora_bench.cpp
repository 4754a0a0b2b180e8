// velmora-bench: measures Velmora's engine on real trees for the performance figures.
// A development tool, not part of the program.
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <string>
#include <string_view>

#include "bench/commands.hpp"

namespace {

// Runs the Qt commands' program, which lies beside this one, with the same arguments.
int runQtCommand(char** argv) {
    std::string self(PATH_MAX, '\0');
    const ssize_t length = ::readlink("/proc/self/exe", self.data(), self.size());
    if (length <= 0) {
        std::perror("velmora-bench: /proc/self/exe");
        return 1;
    }
    self.resize(static_cast<std::size_t>(length));
    const std::string program = self.substr(0, self.rfind('/') + 1) + "velmora-bench-qt";
    ::execv(program.c_str(), argv);
    std::perror(program.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    using velmora::bench::engineCommands;
    using velmora::bench::qtCommands;
    if (argc >= 2) {
        const std::string_view name = argv[1];
        for (const auto& command : engineCommands) {
            if (command.name == name) {
                return command.run({argv + 2, static_cast<std::size_t>(argc - 2)});
            }
        }
        for (const auto& command : qtCommands) {
            if (command.name == name) {
                return runQtCommand(argv);
            }
        }
    }
    std::fprintf(stderr, "usage: velmora-bench COMMAND ...\n");
    for (const auto& command : engineCommands) {
        std::fprintf(stderr, "  %.*s\n", static_cast<int>(command.usage.size()),
                     command.usage.data());
    }
    for (const auto& command : qtCommands) {
        std::fprintf(stderr, "  %.*s\n", static_cast<int>(command.usage.size()),
                     command.usage.data());
    }
    return 2;
}
