#include <cstdio>
#include <string>
#include <string_view>

#include "bench/bench_support.hpp"
#include "bench/commands.hpp"
#include "engine/analyses/duplicate_finder.hpp"
#include "engine/classifier/app_name_cache.hpp"
#include "platform/path_mapping.hpp"
#include "platform/saturating_math.hpp"

namespace velmora::bench {

// Scans PATH, then searches the tree for duplicate files as the program does (protected files
// left out through the current account's path mapping), and prints both times, the number of
// groups and the bytes their extra copies take. With --list, a blank line and then each group's
// paths, one per line, each group followed by a blank line (the layout jdupes prints).
int dupesCommand(std::span<char* const> arguments) {
    const auto parsed = pathAndListArguments(arguments);
    if (!parsed) {
        std::fprintf(stderr, "usage: velmora-bench dupes PATH [--list]\n");
        return 2;
    }
    const bool list = parsed->list;

    ScanProgress progress;
    const auto [tree, scanSeconds] = timedScan(parsed->path, progress);

    Stopwatch dupesWatch;
    const PathMapping mapping = PathMapping::current();
    CancellationFlag flag;
    const auto names = AppNameCache::forCurrentUser();
    const auto groups = findDuplicates(*tree->root(), flag, {}, mapping, *names);
    const double dupesSeconds = dupesWatch.seconds();

    std::int64_t wasted = 0;
    for (const auto& group : groups) {
        wasted = saturatingAdd(wasted, group.wastedBytes());
    }
    printFigure("scan_seconds", scanSeconds);
    printFigure("dupes_seconds", dupesSeconds);
    printFigure("groups", static_cast<std::int64_t>(groups.size()));
    printFigure("wasted_bytes", wasted);
    if (list) {
        std::printf("\n");
        for (const auto& group : groups) {
            for (const FileNode* file : group.files) {
                std::printf("%s\n", file->url().c_str());
            }
            std::printf("\n");
        }
    }
    return 0;
}

}  // namespace velmora::bench
