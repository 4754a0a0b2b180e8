/*
 * Measures what a cleanup costs on a real scanned tree, from filling a tray to recomputing the
 * analyses after a move. trayCommand takes 11,001 files in walk order and splits them: 10,000 act
 * as duplicates, one is moved alone and the last 1,000 are moved together. Both moves go through
 * timedMove, which changes the shared tree, tray and lists, so the second starts from what the
 * first left. XDG_DATA_HOME must be set before timedMove asks for the current Trash owner, and the
 * files must be put back before the Trash folder is deleted.
 */
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "bench/bench_support.hpp"
#include "bench/commands.hpp"
#include "engine/analyses/category_usage.hpp"
#include "engine/analyses/suggestion.hpp"
#include "engine/analyses/sunburst_segment.hpp"
#include "engine/classifier/app_name_cache.hpp"
#include "engine/classifier/insight.hpp"
#include "engine/system/volume_info.hpp"
#include "engine/tree/tree_walk.hpp"
#include "model/cleanup_tray.hpp"
#include "model/removed_nodes.hpp"
#include "model/tray_trash_move.hpp"
#include "platform/path_mapping.hpp"
#include "platform/trash/trash.hpp"

namespace velmora::bench {

namespace {

// Files of the tree outside packages, in walk order, at most `limit`.
std::vector<FileNode*> filesOf(FileNode& root, std::size_t limit) {
    std::vector<FileNode*> files;
    TreeWalk walk(root);
    while (FileNode* node = walk.next()) {
        // A package is handled as one item, so neither it nor the files inside it are taken.
        if (node->isPackage()) {
            walk.skipChildren();
        } else if (!node->isDirectory()) {
            files.push_back(node);
            // Stops the walk early in a large tree. A smaller tree gives a shorter list, which the
            // caller has to check for.
            if (files.size() == limit) {
                break;
            }
        }
    }
    return files;
}

// What the model holds that a removal prunes or rebuilds.
struct ModelLists {
    // These are plain pointers to nodes of the scanned tree, so moved nodes have to be pruned from
    // the lists.
    std::vector<FileNode*> largestFiles;
    std::vector<FileNode*> searchResults;
    std::vector<DuplicateGroup> duplicateGroups;
};

// One item the bench put in the Trash, so it can be put back afterwards.
struct Trashed {
    // The path the item had, the path it has in the Trash, and the Trash's own record of it, which
    // goes once the item is back.
    std::string original;
    std::string path;
    std::string info;
};

// One time for each stage of a move, measured one after the other without overlap, so printMove
// can add them up to a total.
struct MoveFigures {
    double trashSeconds = 0;
    double pruneSeconds = 0;
    double suggestionsSeconds = 0;
    double overviewSeconds = 0;
    double segmentsSeconds = 0;
    double volumesSeconds = 0;
    std::size_t moved = 0;
};

// Moves `entries` as the model does: fresh checks, the Trash, detaching, then every list pruned
// and the suggestions, overview, segments and volumes computed again.
MoveFigures timedMove(std::vector<FileNode*> entries, const ScanTree& tree, CleanupTray& tray,
                      ModelLists& lists, const NodeClassifier& classify, const PathMapping& mapping,
                      AppNameCache& names, std::vector<Trashed>& trashed) {
    MoveFigures figures;
    FileNode& root = *tree.root();
    // Made before the first stopwatch starts, so finding the Trash is not part of the measured
    // time.
    const Trash trash(TrashOwner::current());
    const ItemTrasher trasher = [&](const ItemAnchor& anchor, std::string_view relative,
                                    bool isDirectory) {
        const TrashResult result =
            trash.putBeneath(anchor, relative, ItemExpectation{isDirectory, std::nullopt});
        // Only items that reached the Trash are noted. A refused one is still in its place and
        // must not be put back.
        if (result.trashed) {
            trashed.push_back(
                {anchor.pathOf(relative), result.trashed->path, result.trashed->infoPath});
        }
        return result;
    };

    Stopwatch trashWatch;
    const TrashMoveResult result = trashEntries(entries, tree, classify, trasher, {});
    figures.trashSeconds = trashWatch.seconds();
    figures.moved = result.moved.size();

    Stopwatch pruneWatch;
    // Built once from all moved nodes and used for the four prunings. Building it counts towards
    // the prune time.
    const RemovedNodes removed(result.moved);
    pruneRemoved(lists.largestFiles, removed);
    pruneRemoved(lists.searchResults, removed);
    tray.prune(removed);
    lists.duplicateGroups = prunedGroups(lists.duplicateGroups, removed);
    figures.pruneSeconds = pruneWatch.seconds();

    // From here on the tree no longer holds the moved files, so the stages time a full
    // recomputation over what remains. Their results are dropped, as only the times are wanted.
    Stopwatch suggestionsWatch;
    const auto suggestions = findSuggestions(root, std::chrono::system_clock::now(), mapping);
    figures.suggestionsSeconds = suggestionsWatch.seconds();
    Stopwatch overviewWatch;
    const auto overview = buildOverview(root, mapping, names);
    figures.overviewSeconds = overviewWatch.seconds();
    Stopwatch segmentsWatch;
    std::vector<SunburstSegment> segments;
    // A root without bytes has nothing to divide the circle among. Otherwise the segments are
    // spread over the full turn, from 0 to 2 pi.
    if (root.size() >= 1) {
        SunburstSegment::build(root, 1, 0, segments, 0, 2 * std::numbers::pi);
    }
    figures.segmentsSeconds = segmentsWatch.seconds();
    Stopwatch volumesWatch;
    const auto volumes = VolumeInfo::mountedVolumes();
    figures.volumesSeconds = volumesWatch.seconds();
    return figures;
}

// The prefix keeps the two moves apart in the output, as in move_one_trash_seconds and
// move_thousand_trash_seconds.
void printMove(std::string_view prefix, const MoveFigures& figures) {
    const std::string p(prefix);
    printFigure(p + "_moved", static_cast<std::int64_t>(figures.moved));
    printFigure(p + "_trash_seconds", figures.trashSeconds);
    printFigure(p + "_prune_seconds", figures.pruneSeconds);
    printFigure(p + "_suggestions_seconds", figures.suggestionsSeconds);
    printFigure(p + "_overview_seconds", figures.overviewSeconds);
    printFigure(p + "_segments_seconds", figures.segmentsSeconds);
    printFigure(p + "_volumes_seconds", figures.volumesSeconds);
    printFigure(p + "_total_seconds", figures.trashSeconds + figures.pruneSeconds +
                                          figures.suggestionsSeconds + figures.overviewSeconds +
                                          figures.segmentsSeconds + figures.volumesSeconds);
}

}  // namespace

// Scans PATH, then times the cleanup tray on it: adding the extra copies of 10,000 duplicate
// files, the per-row coverage check, and moving one and then 1,000 files to the Trash with the
// recomputation that follows. The Trash is a folder made beside PATH (same disk); the moved
// files are put back at the end, so the tree can be measured again.
int trayCommand(std::span<char* const> arguments) {
    if (arguments.size() != 1) {
        std::fprintf(stderr, "usage: velmora-bench tray PATH\n");
        return 2;
    }
    ScanProgress progress;
    const auto [tree, scanSeconds] = timedScan(arguments[0], progress);
    FileNode& root = *tree->root();
    // For a scan of /data/photos by process 4321 this gives /data/velmora-bench-trash-4321.
    // Staying on the same disk matters because the files are put back with a rename, which cannot
    // cross file systems. The process number keeps two runs apart.
    const std::string trashHome =
        std::filesystem::path(std::string(*root.rootURL())).parent_path().string() +
        "/velmora-bench-trash-" + std::to_string(::getpid());
    std::filesystem::create_directories(trashHome);
    ::setenv("XDG_DATA_HOME", trashHome.c_str(), 1);

    const PathMapping mapping = PathMapping::current();
    const std::unique_ptr<AppNameCache> names = AppNameCache::forCurrentUser();
    // Holds references to mapping and names, so both must outlive the trays and moves that use it.
    const NodeClassifier classify = [&](const FileNode& node) {
        return Insight::classify(node, mapping, *names);
    };

    constexpr std::size_t copies = 10'000;
    // Asks for 10,000 + 1,001 files: the copies, one for the single move and 1,000 for the large
    // one. The slices below index without further checks, so a shorter list ends the command.
    std::vector<FileNode*> files = filesOf(root, copies + 1'001);
    if (files.size() < copies + 1'001) {
        std::fprintf(stderr, "the tree holds too few files\n");
        return 1;
    }
    ModelLists lists;
    // Pairs neighbours, from files 0 and 1 up to 9,998 and 9,999, which makes 5,000 groups with
    // distinct keys. The files are not really equal; the tray is simply told that they are.
    for (std::size_t i = 0; i + 1 < copies; i += 2) {
        lists.duplicateGroups.push_back({std::to_string(i), {files[i], files[i + 1]}});
    }
    // These 100 and 300 files come from the first 10,000, none of which is moved. Pruning
    // therefore times the pass over the lists and takes nothing out.
    lists.largestFiles.assign(files.begin(), files.begin() + 100);
    lists.searchResults.assign(files.begin() + 100, files.begin() + 400);

    CleanupTray tray(classify);
    Stopwatch duplicatesWatch;
    tray.addAllDuplicates(lists.duplicateGroups);
    const double duplicatesSeconds = duplicatesWatch.seconds();

    Stopwatch coverWatch;
    std::size_t covered = 0;
    for (std::size_t i = 0; i < copies; ++i) {
        covered += tray.covers(*files[i]) ? 1 : 0;
    }
    const double coverSeconds = coverWatch.seconds();

    // The same 10,000 files as a single group, to set the cost of one huge group against that of
    // many pairs. It has its own tray, so the one used for the moves is unaffected.
    CleanupTray oneGroupTray(classify);
    const std::vector<DuplicateGroup> oneGroup = {
        {"all", std::vector<FileNode*>(files.begin(), files.begin() + copies)}};
    Stopwatch oneGroupWatch;
    oneGroupTray.addAllDuplicates(oneGroup);
    const double oneGroupSeconds = oneGroupWatch.seconds();

    std::vector<Trashed> trashed;
    // The first file after the copies. The large move takes the ones behind it, 10,001 to 11,000,
    // so no file is moved twice.
    const std::vector<FileNode*> one = {files[copies]};
    const MoveFigures moveOne =
        timedMove(one, *tree, tray, lists, classify, mapping, *names, trashed);
    const std::vector<FileNode*> thousand(files.begin() + copies + 1, files.end());
    const MoveFigures moveThousand =
        timedMove(thousand, *tree, tray, lists, classify, mapping, *names, trashed);

    std::size_t restored = 0;
    for (const Trashed& item : trashed) {
        // The record is removed only after the rename has worked, so an item still in the Trash
        // keeps it.
        if (std::rename(item.path.c_str(), item.original.c_str()) == 0) {
            ++restored;
            std::filesystem::remove(item.info);
        }
    }
    std::error_code ignored;
    std::filesystem::remove_all(trashHome, ignored);

    printFigure("entries", progress.state().files + progress.state().folders);
    printFigure("scan_seconds", scanSeconds);
    printFigure("duplicates_copies", static_cast<std::int64_t>(copies));
    printFigure("duplicates_pairs_seconds", duplicatesSeconds);
    printFigure("duplicates_pairs_tray", static_cast<std::int64_t>(tray.entries().size()));
    printFigure("duplicates_one_group_seconds", oneGroupSeconds);
    printFigure("covers_checks_seconds", coverSeconds);
    printFigure("covers_checks_covered", static_cast<std::int64_t>(covered));
    printMove("move_one", moveOne);
    printMove("move_thousand", moveThousand);
    printFigure("restored", static_cast<std::int64_t>(restored));
    // Succeeds only if every file that was moved is back, since otherwise the tree is no longer
    // the one that was measured.
    return restored == trashed.size() ? 0 : 1;
}

}  // namespace velmora::bench
