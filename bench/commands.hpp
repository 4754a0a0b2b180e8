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
int trashInsideCommand(std::span<char* const> arguments);

struct NamedCommand {
    std::string_view name;
    std::string_view usage;
    Command run;
};

// The engine's commands, run by velmora-bench itself, which loads no Qt: a scan's figures then
// include the program's own start as it is.
inline constexpr NamedCommand engineCommands[] = {
    {"tree", "tree [NODES]   build an in-memory tree, print bytes per node", treeCommand},
    {"apps",
     "apps [APPS] [RUNS] | apps --list   list a generated catalogue of applications with "
     "leftovers, or this account's own",
     appsCommand},
    {"scan", "scan PATH [--search TEXT] [--walkers N]   scan a folder, print its figures",
     scanCommand},
    {"classify", "classify PATH [--list]   scan a folder, classify every node on one thread",
     classifyCommand},
    {"analyse", "analyse PATH   scan a folder, time its suggestions, overview and rings",
     analyseCommand},
    {"dupes", "dupes PATH [--list]   scan a folder, then search it for duplicate files",
     dupesCommand},
};

// The commands that need Qt (the model, the tray, the maps) live in velmora-bench-qt, which
// velmora-bench runs for them; its table gives each its function.
struct QtCommandUsage {
    std::string_view name;
    std::string_view usage;
};

inline constexpr QtCommandUsage qtCommands[] = {
    {"model", "model PATH   scan a folder through the application model until it is published"},
    {"tray", "tray PATH   scan a folder, time the cleanup tray and moves of 1 and 1,000 files"},
    {"draw", "draw PATH   scan a folder, time the layout and drawing of its three maps"},
    {"race", "race [ROUNDS]   move chosen items to the Trash while folders are swapped for links"},
    {"trash-inside",
     "trash-inside [COUNT...]   move COUNT files at once into a Trash inside the scanned folder"},
};

}  // namespace velmora::bench
