#include <chrono>
#include <cstdio>
#include <numbers>
#include <vector>

#include "bench/bench_support.hpp"
#include "bench/commands.hpp"
#include "engine/analyses/category_usage.hpp"
#include "engine/analyses/suggestion.hpp"
#include "engine/analyses/sunburst_segment.hpp"
#include "engine/classifier/app_name_cache.hpp"
#include "platform/path_mapping.hpp"

namespace velmora::bench {

// Scans PATH, then times the analysis the program runs on a finished tree: the suggestions, the
// category overview (both with the current account's path mapping) and the sunburst segments of
// the root.
int analyseCommand(std::span<char* const> arguments) {
    if (arguments.size() != 1) {
        std::fprintf(stderr, "usage: velmora-bench analyse PATH\n");
        return 2;
    }
    ScanProgress progress;
    const auto [tree, scanSeconds] = timedScan(arguments[0], progress);
    FileNode& root = *tree->root();
    const PathMapping mapping = PathMapping::current();

    Stopwatch suggestionsWatch;
    const auto suggestions = findSuggestions(root, std::chrono::system_clock::now(), mapping);
    const double suggestionsSeconds = suggestionsWatch.seconds();

    Stopwatch overviewWatch;
    const auto names = AppNameCache::forCurrentUser();
    const auto overview = buildOverview(root, mapping, *names);
    const double overviewSeconds = overviewWatch.seconds();

    Stopwatch segmentsWatch;
    std::vector<SunburstSegment> segments;
    if (root.size() >= 1) {
        SunburstSegment::build(root, 1, 0, segments, 0, 2 * std::numbers::pi);
    }
    const double segmentsSeconds = segmentsWatch.seconds();

    const double analysisSeconds = suggestionsSeconds + overviewSeconds + segmentsSeconds;
    printFigure("entries", progress.state().files + progress.state().folders);
    printFigure("scan_seconds", scanSeconds);
    printFigure("suggestions_seconds", suggestionsSeconds);
    printFigure("overview_seconds", overviewSeconds);
    printFigure("segments_seconds", segmentsSeconds);
    printFigure("analysis_to_scan", scanSeconds > 0 ? analysisSeconds / scanSeconds : 0.0);
    printFigure("suggestions", static_cast<std::int64_t>(suggestions.size()));
    printFigure("overview_rows", static_cast<std::int64_t>(overview.size()));
    printFigure("segments", static_cast<std::int64_t>(segments.size()));
    return 0;
}

}  // namespace velmora::bench
