// velmora-bench: measures Velmora's engine on real trees for the performance figures.
// A development tool, not part of the program.
#include <cstdio>
#include <string_view>

#include "bench/commands.hpp"

int main(int argc, char** argv) {
    using velmora::bench::commands;
    if (argc >= 2) {
        const std::string_view name = argv[1];
        for (const auto& command : commands) {
            if (command.name == name) {
                return command.run({argv + 2, static_cast<std::size_t>(argc - 2)});
            }
        }
    }
    std::fprintf(stderr, "usage: velmora-bench COMMAND ...\n");
    for (const auto& command : commands) {
        std::fprintf(stderr, "  %.*s\n", static_cast<int>(command.usage.size()),
                     command.usage.data());
    }
    return 2;
}
