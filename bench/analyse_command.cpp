#include <array>
#include <chrono>
#include <cstdio>
#include <numbers>
#include <string>
#include <string_view>
#include <vector>

#include "bench/bench_support.hpp"
#include "bench/commands.hpp"
#include "engine/analyses/category_usage.hpp"
#include "engine/analyses/suggestion.hpp"
#include "engine/analyses/sunburst_segment.hpp"
#include "engine/classifier/app_name_cache.hpp"
#include "engine/classifier/insight.hpp"
#include "engine/classifier/storage_category.hpp"
#include "platform/path_mapping.hpp"
#include "platform/saturating_math.hpp"

namespace velmora::bench {

namespace {

void printText(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
}

// What the analysis makes of the tree, for setting two versions of the rules side by side: one
// tab-separated line per overview row and verdict (category title, verdict, bytes), then one per
// suggestion (key, bytes, items, title).
void listAnalysis(const std::vector<CategoryUsage>& overview,
                  const std::vector<Suggestion>& suggestions) {
    for (const auto& row : overview) {
        for (const auto& [verdict, bytes] : row.bytesByVerdict) {
            printText("overview\t");
            printText(categoryTitle(row.category));
            printText("\t");
            printText(verdictName(verdict));
            std::printf("\t%lld\n", static_cast<long long>(bytes));
        }
    }
    for (const auto& suggestion : suggestions) {
        printText("suggestion\t");
        printText(suggestion.id);
        std::printf("\t%lld\t%zu\t", static_cast<long long>(suggestion.totalSize()),
                    suggestion.nodes.size());
        printText(suggestion.title);
        printText("\n");
    }
}

}  // namespace

// Scans PATH, then times the analysis the program runs on a finished tree: the suggestions, the
// category overview (both with the current account's path mapping) and the sunburst segments of
// the root. Prints the overview's bytes per verdict; with --list, its rows and the suggestions.
int analyseCommand(std::span<char* const> arguments) {
    const auto parsed = pathAndListArguments(arguments);
    if (!parsed) {
        std::fprintf(stderr, "usage: velmora-bench analyse PATH [--list]\n");
        return 2;
    }
    ScanProgress progress;
    const auto [tree, scanSeconds] = timedScan(parsed->path, progress);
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
    if (parsed->list) {
        listAnalysis(overview, suggestions);
    }
    printFigure("entries", progress.state().files + progress.state().folders);
    printFigure("scan_seconds", scanSeconds);
    printFigure("suggestions_seconds", suggestionsSeconds);
    printFigure("overview_seconds", overviewSeconds);
    printFigure("segments_seconds", segmentsSeconds);
    printFigure("analysis_to_scan", scanSeconds > 0 ? analysisSeconds / scanSeconds : 0.0);
    printFigure("suggestions", static_cast<std::int64_t>(suggestions.size()));
    printFigure("overview_rows", static_cast<std::int64_t>(overview.size()));
    printFigure("segments", static_cast<std::int64_t>(segments.size()));
    std::array<std::int64_t, allVerdicts.size()> verdictBytes{};
    for (const auto& row : overview) {
        for (const auto& [verdict, bytes] : row.bytesByVerdict) {
            verdictBytes[static_cast<std::size_t>(rawValue(verdict))] += bytes;
        }
    }
    for (const Insight::Verdict verdict : allVerdicts) {
        printFigure("verdict_bytes_" + std::string(verdictName(verdict)),
                    verdictBytes[static_cast<std::size_t>(rawValue(verdict))]);
    }
    std::int64_t suggestedBytes = 0;
    for (const auto& suggestion : suggestions) {
        suggestedBytes = saturatingAdd(suggestedBytes, suggestion.totalSize());
    }
    printFigure("suggested_bytes", suggestedBytes);
    return 0;
}

}  // namespace velmora::bench
