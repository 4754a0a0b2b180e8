#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "bench/bench_support.hpp"
#include "bench/commands.hpp"
#include "engine/classifier/app_name_cache.hpp"
#include "engine/classifier/insight.hpp"
#include "engine/classifier/walk_classifier.hpp"
#include "engine/tree/tree_walk.hpp"
#include "platform/path_mapping.hpp"

namespace velmora::bench {
namespace {

constexpr std::string_view categoryNames[] = {
    "apps",    "photos",    "videos", "music",   "documents", "downloads", "cloud", "mail",
    "backups", "developer", "caches", "appData", "trash",     "system",    "other",
};
static_assert(std::size(categoryNames) == allStorageCategories.size());

// Classifies the root, then every node below it in the walk's order, as the program's walkers
// do: the path and what the rules need of the ancestors follow the walk, nothing is built again
// per node. `visit` gets each node, its answer and its real path components.
template <typename Visit>
void classifyEachNode(const FileNode& root, std::string_view rootPath, const PathMapping& mapping,
                      AppNameCache& names, Visit&& visit) {
    std::vector<std::string_view> components;
    splitPath(rootPath, components);
    WalkClassifier classifier(root, mapping, names);
    visit(root, classifier.classifyRoot(), std::span<const std::string_view>(components));
    TreeWalk walk(root, components);
    while (const FileNode* node = walk.next()) {
        visit(*node, classifier.classify(*node, walk.depth()), walk.path());
    }
}

// A path on one line of the listing: backslash, tab and newline escaped.
std::string listedPath(std::span<const std::string_view> components) {
    std::string path;
    for (const auto component : components) {
        if (!path.empty() && path.back() != '/') {
            path.push_back('/');
        }
        for (const char c : component) {
            if (c == '\\') {
                path += "\\\\";
            } else if (c == '\t') {
                path += "\\t";
            } else if (c == '\n') {
                path += "\\n";
            } else {
                path.push_back(c);
            }
        }
    }
    return path;
}

}  // namespace

// Scans PATH, then classifies every node of the tree on this one thread through the path
// mapping of the current account, and prints the time and the nodes per verdict. With --list,
// one line per node: verdict, category, whether the answer covers the contents, real path.
int classifyCommand(std::span<char* const> arguments) {
    const auto parsed = pathAndListArguments(arguments);
    if (!parsed) {
        std::fprintf(stderr, "usage: velmora-bench classify PATH [--list]\n");
        return 2;
    }
    const bool list = parsed->list;

    ScanProgress progress;
    const auto tree = timedScan(parsed->path, progress).tree;
    const FileNode& root = *tree->root();
    const std::string_view rootPath = root.rootURL().value_or("/");
    const PathMapping mapping = PathMapping::current();
    const auto names = AppNameCache::forCurrentUser();

    // The median of a few runs: one run on a shared machine says more about the neighbours.
    std::array<std::int64_t, allVerdicts.size()> counts{};
    std::int64_t nodes = 0;
    std::vector<double> seconds;
    for (int run = 0; run < 3; ++run) {
        counts.fill(0);
        nodes = 0;
        Stopwatch watch;
        classifyEachNode(root, rootPath, mapping, *names,
                         [&](const FileNode&, const Insight& insight, auto) {
                             ++counts[static_cast<std::size_t>(rawValue(insight.verdict))];
                             ++nodes;
                         });
        seconds.push_back(watch.seconds());
    }
    std::sort(seconds.begin(), seconds.end());

    if (list) {
        classifyEachNode(
            root, rootPath, mapping, *names,
            [&](const FileNode&, const Insight& insight, auto components) {
                const std::string_view verdict = verdictName(insight.verdict);
                const std::string_view category =
                    categoryNames[static_cast<std::size_t>(rawValue(insight.category))];
                std::printf("%.*s\t%.*s\t%s\t%s\n", static_cast<int>(verdict.size()),
                            verdict.data(), static_cast<int>(category.size()), category.data(),
                            insight.coversContents ? "covers" : "-",
                            listedPath(components).c_str());
            });
    }
    printFigure("nodes", nodes);
    printFigure("classify_seconds", seconds[seconds.size() / 2]);
    for (const Insight::Verdict verdict : allVerdicts) {
        printFigure("verdict_" + std::string(verdictName(verdict)),
                    counts[static_cast<std::size_t>(rawValue(verdict))]);
    }
    return 0;
}

}  // namespace velmora::bench
