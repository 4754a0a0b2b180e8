#pragma once

#include <span>
#include <string_view>

namespace velmora::bench {

// One subcommand of velmora-bench: takes the arguments after its name, prints its figures,
// returns the process's exit status.
using Command = int (*)(std::span<char* const> arguments);

int treeCommand(std::span<char* const> arguments);
int appsCommand(std::span<char* const> arguments);
int scanCommand(std::span<char* const> arguments);
int classifyCommand(std::span<char* const> arguments);
int analyseCommand(std::span<char* const> arguments);
int dupesCommand(std::span<char* const> arguments);
int drawCommand(std::span<char* const> arguments);
int modelCommand(std::span<char* const> arguments);
int trayCommand(std::span<char* const> arguments);
int raceCommand(std::span<char* const> arguments);

struct NamedCommand {
    std::string_view name;
    std::string_view usage;
    Command run;
};

inline constexpr NamedCommand commands[] = {
    {"tree", "tree [NODES]   build an in-memory tree, print bytes per node", treeCommand},
    {"apps", "apps [APPS] [RUNS]   list a generated catalogue of applications with leftovers",
     appsCommand},
    {"scan", "scan PATH [--search TEXT]   scan a folder, print its figures", scanCommand},
    {"classify", "classify PATH [--list]   scan a folder, classify every node on one thread",
     classifyCommand},
    {"analyse", "analyse PATH   scan a folder, time its suggestions, overview and rings",
     analyseCommand},
    {"dupes", "dupes PATH [--list]   scan a folder, then search it for duplicate files",
     dupesCommand},
    {"model", "model PATH   scan a folder through the application model until it is published",
     modelCommand},
    {"tray", "tray PATH   scan a folder, time the cleanup tray and moves of 1 and 1,000 files",
     trayCommand},
    {"draw", "draw PATH   scan a folder, time the layout and drawing of its three maps",
     drawCommand},
    {"race", "race [ROUNDS]   move chosen items to the Trash while folders are swapped for links",
     raceCommand},
};

}  // namespace velmora::bench
