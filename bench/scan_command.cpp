#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <vector>

#include "bench/bench_support.hpp"
#include "bench/commands.hpp"
#include "engine/tree/name_search.hpp"

namespace velmora::bench {

// Scans PATH the way the program does and prints the scan's figures; with --search, also times
// a name search over the finished tree (limit 300, as the program searches). --walkers N scans
// with exactly N walker threads instead of the program's choice, to tune that choice.
int scanCommand(std::span<char* const> arguments) {
    std::optional<std::string_view> path;
    std::optional<std::string_view> query;
    std::size_t walkers = 0;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        if (argument == "--search" && i + 1 < arguments.size()) {
            query = arguments[++i];
        } else if (argument == "--walkers" && i + 1 < arguments.size()) {
            walkers = std::strtoul(arguments[++i], nullptr, 10);
        } else if (!path && !argument.starts_with("--")) {
            path = argument;
        } else {
            path.reset();
            break;
        }
    }
    if (!path) {
        std::fprintf(stderr, "usage: velmora-bench scan PATH [--search TEXT] [--walkers N]\n");
        return 2;
    }

    ScanProgress progress;
    const std::optional<double> startSeconds = secondsSinceLaunch();
    const auto [tree, scanSeconds] = timedScan(*path, progress, walkers);
    const std::int64_t peakRss = peakRssBytes();
    const auto state = progress.state();
    const std::int64_t entries = state.files + state.folders;

    printFigure("entries", entries);
    printFigure("files", state.files);
    printFigure("folders", state.folders);
    printFigure("total_bytes", tree->root()->size());
    printFigure("denied", state.denied);
    printFigure("scan_seconds", scanSeconds);
    if (startSeconds) {
        printFigure("start_seconds", *startSeconds);
    }
    printFigure("peak_rss_bytes", peakRss);
    printFigure("tree_bytes", static_cast<std::int64_t>(tree->reservedBytes()));
    if (entries > 0) {
        printFigure("rss_bytes_per_entry", static_cast<double>(peakRss) / entries);
        printFigure("tree_bytes_per_entry", static_cast<double>(tree->reservedBytes()) / entries);
    }
    if (query) {
        constexpr std::size_t modelLimit = 300;
        // The median of a few runs: one run on a shared machine says more about the neighbours.
        std::vector<double> seconds;
        std::size_t found = 0;
        for (int run = 0; run < 5; ++run) {
            Stopwatch searchWatch;
            found = searchTree(*query, tree->root(), modelLimit).size();
            seconds.push_back(searchWatch.seconds());
        }
        std::sort(seconds.begin(), seconds.end());
        const double searchSeconds = seconds[seconds.size() / 2];
        printFigure("search_seconds", searchSeconds);
        printFigure("search_results", static_cast<std::int64_t>(found));
    }
    return 0;
}

}  // namespace velmora::bench
