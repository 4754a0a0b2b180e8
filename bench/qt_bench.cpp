// velmora-bench-qt: the benchmark commands that need Qt, run through velmora-bench.
// A development tool, not part of the program.
#include <cstdio>
#include <string_view>

#include "bench/commands.hpp"

namespace {

// The name is a view, so it must point at text that outlives the table, as the string literals
// below do.
struct QtCommand {
    std::string_view name;
    velmora::bench::Command run;
};

// The usage text in main comes from qtCommands, a separate list, so a command added here shows up
// in the help only when it is listed there too.
constexpr QtCommand commands[] = {
    {"model", velmora::bench::modelCommand},
    {"tray", velmora::bench::trayCommand},
    {"draw", velmora::bench::drawCommand},
    {"race", velmora::bench::raceCommand},
    {"trash-inside", velmora::bench::trashInsideCommand},
};

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2) {
        const std::string_view name = argv[1];
        for (const auto& command : commands) {
            if (command.name == name) {
                // With "model /x" argc is 3, and the command gets a span of one argument, "/x".
                return command.run({argv + 2, static_cast<std::size_t>(argc - 2)});
            }
        }
    }
    std::fprintf(stderr, "usage: velmora-bench-qt COMMAND ...\n");
    for (const auto& command : velmora::bench::qtCommands) {
        std::fprintf(stderr, "  %.*s\n", static_cast<int>(command.usage.size()),
                     command.usage.data());
    }
    return 2;
}
