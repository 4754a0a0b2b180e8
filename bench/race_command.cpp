// velmora-bench race: moves chosen items to the Trash while another thread keeps swapping the
// folders on their way (and the scanned folder, and the folder above it) for links to a sentinel
// tree that holds items of the same names. After every round it checks that the sentinel is
// unchanged, that nothing but chosen items reached the Trash or was erased, and that the tree
// lost exactly the entries that moved. Half the rounds move a cleanup tray, half an uninstall's
// leftovers followed by the erase.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_support.hpp"
#include "bench/commands.hpp"
#include "catalogue/app_trash.hpp"
#include "engine/tree/scanner.hpp"
#include "model/tray_trash_move.hpp"
#include "platform/file_path.hpp"

namespace velmora::bench {
namespace {

namespace fs = std::filesystem;

// The scanned tree, the app folders and the sentinel share this shape, so every item has a twin of
// the same name. The rounds pick folders by offsets of up to 3 modulo folderCount, which gives
// different folders only while the count is large enough.
constexpr int folderCount = 6;
constexpr int fileCount = 8;

// "d<folder>/sub/f<file>", the path of a scanned file below the scanned folder, after `prefix`.
std::string scannedItem(int folder, int file, std::string prefix = {}) {
    // scannedItem(2, 3, "scan/") gives "scan/d2/sub/f3". With that prefix the result serves both
    // as a path below top and as the text the file holds.
    std::string path = std::move(prefix);
    path += "d";
    path += std::to_string(folder);
    path += "/sub/f";
    path += std::to_string(file);
    return path;
}

// The temporary stream is flushed and closed at the end of the statement, so a scan or a move that
// follows meets the finished file.
void writeText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// A file that cannot be opened reads as empty text. No tag is empty, so the checks that compare a
// file with its tag count a lost file as a violation too.
std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every entry below `folder` with its kind and contents (a link's target), links not followed,
// folded into one number.
std::uint64_t checksum(const std::string& folder) {
    std::vector<std::string> lines;
    for (auto it = fs::recursive_directory_iterator(folder); it != fs::end(it); ++it) {
        const std::string path = it->path().string();
        const std::string relative = path.substr(folder.size());
        // Links are tested first because is_directory follows a link, and a link to a folder would
        // otherwise be recorded as a folder.
        if (it->is_symlink()) {
            lines.push_back("l" + relative + ">" + fs::read_symlink(it->path()).string());
        } else if (it->is_directory()) {
            lines.push_back("d" + relative);
        } else {
            lines.push_back("f" + relative + ":" + readText(path));
        }
    }
    // The directory iterator promises no order and the hash depends on order, so without the sort
    // an unchanged folder could give a different number.
    std::sort(lines.begin(), lines.end());
    std::uint64_t hash = 1469598103934665603ULL;
    for (const std::string& line : lines) {
        for (const char c : line + "\n") {
            hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
        }
    }
    return hash;
}

// Swaps one of `targets` at a time for a link to its twin in the sentinel and back, until told
// to stop. One swap at a time, so its own paths never run through its own links.
class Mutator {
  public:
    // The path lies in the tree being moved, and the twin is the item in the sentinel that the
    // link points to while the real one is aside.
    struct Target {
        std::string path;
        std::string twin;
    };

    explicit Mutator(std::vector<Target> targets) : targets_(std::move(targets)) {}

    // Starts swapping and returns once the first swaps are done, so the move that follows
    // meets a running mutator.
    void start() {
        // The swap counter runs on across rounds, hence the comparison with its value at the
        // start. The targets must exist before this call: a failed rename counts no swap, so with
        // nothing to swap the wait would not end.
        stop_ = false;
        const std::uint64_t before = swaps_;
        thread_ = std::thread([this] { run(); });
        while (swaps_ < before + 2) {
            std::this_thread::yield();
        }
    }
    // The flag is read only between swaps, so a swap under way is undone before the thread ends.
    // After the join the checks can read the tree without meeting a link of this mutator. The join
    // must also come before the next start, which assigns a new thread to the same member.
    void finish() {
        stop_ = true;
        thread_.join();
    }
    std::uint64_t swaps() const { return swaps_; }

  private:
    void run() {
        // The seed depends on the swaps done so far, so a later round does not simply repeat the
        // sequence of the first one.
        std::mt19937 random(12345 + swaps_);
        while (!stop_) {
            const Target& target = targets_[random() % targets_.size()];
            const std::string aside = target.path + ".aside";
            // This fails when the target, or a folder above it, has just gone to the Trash.
            // Nothing has been changed at that point, so another target is drawn.
            if (::rename(target.path.c_str(), aside.c_str()) != 0) {
                std::this_thread::yield();
                continue;
            }
            ::symlink(target.twin.c_str(), target.path.c_str());
            // The link stands for 0 to 63 yields, so the move can meet it at many different points
            // of its work.
            for (unsigned spin = random() % 64; spin > 0; --spin) {
                std::this_thread::yield();
            }
            ::unlink(target.path.c_str());
            // The unlink before this removes the link alone, never what it points to. If the move
            // has taken the link away, the unlink finds nothing and the path is free for the real
            // item. The rename fails if the item aside was itself lost.
            if (::rename(aside.c_str(), target.path.c_str()) != 0) {
                std::fprintf(stderr, "mutator could not restore %s\n", target.path.c_str());
            }
            ++swaps_;
        }
    }

    std::vector<Target> targets_;
    // The flag and the counter are the members that both threads use while the mutator runs, so
    // they are atomic.
    std::atomic<bool> stop_{false};
    std::atomic<std::uint64_t> swaps_{0};
    std::thread thread_;
};

// Totals over all rounds. The two swap counts are filled in once, after the last round.
struct Figures {
    std::uint64_t rounds = 0;
    std::uint64_t chosen = 0;
    std::uint64_t moved = 0;
    std::uint64_t failedChanged = 0;  // the move met a swap and refused the item
    std::uint64_t failedOther = 0;
    std::uint64_t erased = 0;
    std::uint64_t linksCaught = 0;  // a mutator's link renamed in the instant before a rename
    std::uint64_t violations = 0;   // anything but chosen items moved, or the tree wrong
    std::uint64_t traySwaps = 0;
    std::uint64_t leftoverSwaps = 0;
};

// Everything lies below base_: top/scan is the tree that is scanned, home holds the app leftovers,
// data/Trash receives the moves, and sentinel is the tree that must stay unchanged. Call setUp and
// makeSentinel before run, since the rounds need the Trash and the checksum they leave behind.
class RaceBench {
  public:
    explicit RaceBench(std::string base) : base_(std::move(base)) {}

    // Builds twins for both kinds of round, scan/dN/sub and Caches/appN. Each file holds the word
    // "sentinel", which is no chosen item's tag, so a file taken through a link is recognised in
    // the Trash by its text. The checksum is taken last, over the complete tree.
    void makeSentinel() {
        for (int d = 0; d < folderCount; ++d) {
            for (int f = 0; f < fileCount; ++f) {
                const std::string sub = sentinel("/scan/d" + std::to_string(d) + "/sub");
                fs::create_directories(sub);
                writeText(sub + "/f" + std::to_string(f), "sentinel");
                const std::string app = sentinel("/Caches/app" + std::to_string(d));
                fs::create_directories(app);
                writeText(app + "/f" + std::to_string(f), "sentinel");
            }
        }
        sentinelSum_ = checksum(sentinel(""));
    }

    Figures run(std::uint64_t rounds) {
        // The nesting of the sentinel matches that of the targets: top maps to the sentinel
        // itself, and top/scan/d0/sub to its scan/d0/sub. That makes 14 tray targets, two fixed
        // ones and two for each of six folders, and 7 leftover targets.
        std::vector<Mutator::Target> trayTargets = {{base_ + "/top", sentinel("")},
                                                    {base_ + "/top/scan", sentinel("/scan")}};
        std::vector<Mutator::Target> leftoverTargets = {
            {base_ + "/home/Library/Caches", sentinel("/Caches")}};
        for (int d = 0; d < folderCount; ++d) {
            const std::string folder = "/scan/d" + std::to_string(d);
            trayTargets.push_back({base_ + "/top" + folder, sentinel(folder)});
            trayTargets.push_back({base_ + "/top" + folder + "/sub", sentinel(folder + "/sub")});
            const std::string app = "/Caches/app" + std::to_string(d);
            leftoverTargets.push_back({base_ + "/home/Library" + app, sentinel(app)});
        }
        Mutator trayMutator(trayTargets);
        Mutator leftoverMutator(leftoverTargets);
        // The fixed seed makes the choice of folders repeatable from run to run, while the timing
        // of the threads still varies.
        std::mt19937 random(42);
        for (std::uint64_t round = 0; round < rounds; ++round) {
            // Even rounds move a tray and odd ones leftovers, so 2000 rounds give 1000 of each.
            if (round % 2 == 0) {
                trayRound(trayMutator, random);
            } else {
                leftoverRound(leftoverMutator, random);
            }
            if (checksum(sentinel("")) != sentinelSum_) {
                std::fprintf(stderr, "round %llu: the sentinel changed\n",
                             static_cast<unsigned long long>(round));
                ++figures_.violations;
                // Without the rebuild, one change to the sentinel would be counted again in every
                // later round.
                makeSentinelAgain();
            }
            ++figures_.rounds;
        }
        figures_.traySwaps = trayMutator.swaps();
        figures_.leftoverSwaps = leftoverMutator.swaps();
        return figures_;
    }

    // The catalogue environment and trash_ get the same owner, so both kinds of round fill the one
    // Trash below data that takeTrash inspects and empties.
    void setUp() {
        environment_.home = base_ + "/home";
        environment_.trash =
            TrashOwner::forAccount(UserAccount{environment_.home, "bench", ::getuid()}, ::getgid(),
                                   (base_ + "/data").c_str());
        trash_ = std::make_shared<const Trash>(environment_.trash);
    }

  private:
    std::string sentinel(const std::string& relative) const {
        return base_ + "/sentinel" + relative;
    }
    std::string trashFiles() const { return base_ + "/data/Trash/files"; }

    void makeSentinelAgain() {
        fs::remove_all(sentinel(""));
        makeSentinel();
    }

    // What the Trash holds now: every item must be one of `chosen` (by its content), and goes.
    void takeTrash(const std::set<std::string>& chosen, std::set<std::string>& arrived) {
        // Each call removes the Trash at its end, so the folder is missing when nothing has been
        // moved into it since.
        if (!fs::exists(trashFiles())) {
            return;
        }
        // The walk goes into folders, so a folder that was moved whole is checked file by file. It
        // does not follow links, so the sentinel's files are not taken for Trash contents.
        for (auto it = fs::recursive_directory_iterator(trashFiles()); it != fs::end(it); ++it) {
            if (it->is_symlink()) {
                const std::string target = fs::read_symlink(it->path()).string();
                // A link into the sentinel is the mutator's own, moved as a link while its target
                // stayed put, so it is counted apart from the violations. The bench makes no other
                // links, so one that points elsewhere is a violation.
                if (target.starts_with(sentinel(""))) {
                    ++figures_.linksCaught;
                } else {
                    ++figures_.violations;
                }
                continue;
            }
            if (!it->is_regular_file()) {
                continue;
            }
            const std::string text = readText(it->path().string());
            if (!chosen.contains(text)) {
                std::fprintf(stderr, "not chosen, yet in the Trash: %s (%s)\n", it->path().c_str(),
                             text.c_str());
                ++figures_.violations;
            }
            arrived.insert(text);
        }
        // Removes the items together with the Trash's records of them, so what the next round
        // finds there can only come from that round.
        fs::remove_all(base_ + "/data/Trash");
    }

    // Builds and scans a fresh tree, moves part of it while the mutator runs, then compares the
    // reported result with the Trash, the tree and the disk. The scan comes before the mutator
    // starts, so its nodes describe the real folders and not a link's target.
    void trayRound(Mutator& mutator, std::mt19937& random) {
        const std::string scanned = base_ + "/top/scan";
        fs::remove_all(base_ + "/top");
        for (int d = 0; d < folderCount; ++d) {
            const std::string sub = scanned + "/d" + std::to_string(d) + "/sub";
            fs::create_directories(sub);
            for (int f = 0; f < fileCount; ++f) {
                // Each file holds its own path below top, so it can be identified by content
                // wherever it ends up, even if the Trash gives it another name.
                writeText(sub + "/f" + std::to_string(f), scannedItem(d, f, "scan/"));
            }
        }
        ScanProgress progress;
        const std::shared_ptr<ScanTree> tree = scanTree(scanned, progress);
        // Two folders' files one by one, and a third folder whole.
        const int first = static_cast<int>(random() % folderCount);
        // With first = 5, second is 0 and whole is 1. The three always differ because there are
        // six folders.
        const int second = (first + 1) % folderCount;
        const int whole = (first + 2) % folderCount;
        std::vector<FileNode*> entries;
        std::set<std::string> chosen;
        for (const int d : {first, second}) {
            for (int f = 0; f < fileCount; ++f) {
                const std::string relative = scannedItem(d, f);
                // Nodes are looked up relative to the scanned folder, so the path is "d2/sub/f3"
                // here, while the tag carries "scan/" in front.
                entries.push_back(tree->root()->descendant(relative));
                std::string tag = "scan/";
                tag += relative;
                chosen.insert(tag);
            }
        }
        std::string wholeFolder = scannedItem(whole, 0);
        // Cuts the file name off, so "d1/sub/f0" becomes "d1/sub", the folder that is moved as one
        // entry.
        wholeFolder.resize(wholeFolder.rfind('/'));
        entries.push_back(tree->root()->descendant(wholeFolder));
        for (int f = 0; f < fileCount; ++f) {
            chosen.insert(scannedItem(whole, f, "scan/"));
        }
        // Counts entries and not files: 8 + 8 + 1 = 17 a round, although chosen holds 24 tags.
        figures_.chosen += entries.size();
        // Must be read before the move, which detaches the moved nodes and so changes the root's
        // size.
        const std::int64_t rootBefore = tree->root()->size();

        // trashEntries hands the item over as an anchor and a path relative to it. The result goes
        // back unchanged whatever it is; only the failure kind that carries a system error is also
        // printed.
        const ItemTrasher trasher = [&](const ItemAnchor& anchor, std::string_view relative,
                                        bool isDirectory) {
            const TrashResult result =
                trash_->putBeneath(anchor, relative, ItemExpectation{isDirectory, std::nullopt});
            if (result.failure == TrashFailure::failed) {
                std::fprintf(stderr, "%.*s: %s\n", static_cast<int>(relative.size()),
                             relative.data(), std::strerror(result.error));
            }
            return result;
        };
        // The mutator runs only around the move, so that building the tree and checking it
        // afterwards work on folders that stand still.
        mutator.start();
        const TrashMoveResult result =
            trashEntries(entries, *tree, [](const FileNode&) { return Insight{}; }, trasher, {});
        mutator.finish();

        figures_.moved += result.moved.size();
        // Both reasons can come from a swap: the path leads to something else while the link
        // stands, and to nothing between the rename and the symlink. Every other reason is counted
        // apart.
        for (const FailedTrayEntry& failure : result.failures) {
            if (failure.reason == TrayMoveFailure::changedSinceScan ||
                failure.reason == TrayMoveFailure::gone) {
                ++figures_.failedChanged;
            } else {
                ++figures_.failedOther;
            }
        }
        std::set<std::string> arrived;
        takeTrash(chosen, arrived);
        // Moved entries left the disk and the tree, failed ones stayed in both.
        std::int64_t movedBytes = 0;
        // A moved node keeps its size after it is detached, so the sizes can be added up here. A
        // node that still has a parent was reported as moved but left in the tree.
        for (const FileNode* node : result.moved) {
            movedBytes += node->size();
            if (node->parent() != nullptr) {
                ++figures_.violations;
            }
        }
        if (tree->root()->size() != rootBefore - movedBytes) {
            ++figures_.violations;
        }
        for (FileNode* entry : entries) {
            const bool moved =
                std::find(result.moved.begin(), result.moved.end(), entry) != result.moved.end();
            const std::string path = entry->url();
            // symlink_status looks at the entry itself, so a link left at this path counts as
            // present even if its target is missing.
            const bool onDisk = fs::exists(fs::symlink_status(path));
            // Equality is the wrong case both ways: reported as moved yet still on disk, or
            // reported as failed yet gone.
            if (moved == onDisk) {
                std::fprintf(stderr, "%s: reported %s, %s on disk\n", path.c_str(),
                             moved ? "moved" : "failed", onDisk ? "still" : "not");
                ++figures_.violations;
            }
        }
        // Every file that was not chosen is still where it was.
        for (int d = 0; d < folderCount; ++d) {
            for (int f = 0; f < fileCount; ++f) {
                const std::string tag = scannedItem(d, f, "scan/");
                // Three folders of eight files were not chosen, so 24 files are read back. The
                // text is compared, so a file replaced by its twin, which reads "sentinel", is
                // found as well as a missing one.
                if (!chosen.contains(tag) && readText(base_ + "/top/" + tag) != tag) {
                    ++figures_.violations;
                }
            }
        }
    }

    // Builds six app folders, chooses the files of two as leftovers, and runs the move and the
    // erase under one mutator. What the erase leaves in the Trash is then checked like a tray
    // round's items.
    void leftoverRound(Mutator& mutator, std::mt19937& random) {
        const std::string caches = base_ + "/home/Library/Caches";
        fs::remove_all(base_ + "/home");
        std::vector<Leftover> leftovers;
        std::set<std::string> chosen;
        // The second chosen folder is three further on: app = 4 also takes folder 1, which makes
        // 16 leftovers a round.
        const int app = static_cast<int>(random() % folderCount);
        for (int d = 0; d < folderCount; ++d) {
            const std::string folder = caches + "/app" + std::to_string(d);
            fs::create_directories(folder);
            for (int f = 0; f < fileCount; ++f) {
                // The tag, such as "app2/f3", is also the file's path below Caches, which lets the
                // last check find the file from its tag.
                const std::string tag = "app" + std::to_string(d) + "/f" + std::to_string(f);
                writeText(folder + "/f" + std::to_string(f), tag);
                if (d == app || d == (app + 3) % folderCount) {
                    Leftover leftover;
                    leftover.url = folder + "/f" + std::to_string(f);
                    leftover.size = 1;
                    leftovers.push_back(leftover);
                    chosen.insert(tag);
                }
            }
        }
        figures_.chosen += leftovers.size();

        mutator.start();
        const AppCatalog::Outcome outcome =
            AppCatalog::moveToTrash(environment_, InstalledApp{}, false, leftovers);
        // Works on the items the move reported as being in the Trash, while the swapping goes on,
        // so the erase is raced as well.
        const AppCatalog::EraseSummary erase =
            AppCatalog::eraseForGood(environment_, outcome.inTrash);
        mutator.finish();

        figures_.moved += outcome.moved.size();
        // Failures are not split by reason here, so each one counts as refused after a swap.
        figures_.failedChanged += outcome.failed.size();
        figures_.erased += static_cast<std::uint64_t>(erase.erased);
        std::set<std::string> arrived;
        takeTrash(chosen, arrived);
        const std::set<std::string> moved(outcome.moved.begin(), outcome.moved.end());
        for (const Leftover& leftover : leftovers) {
            // As in the tray round, a violation is a leftover reported as moved that still exists,
            // or one not reported as moved that is gone.
            if (moved.contains(leftover.url) == fs::exists(fs::symlink_status(leftover.url))) {
                ++figures_.violations;
            }
        }
        for (int d = 0; d < folderCount; ++d) {
            for (int f = 0; f < fileCount; ++f) {
                const std::string tag = "app" + std::to_string(d) + "/f" + std::to_string(f);
                if (!chosen.contains(tag) && readText(caches + "/" + tag) != tag) {
                    ++figures_.violations;
                }
            }
        }
    }

    std::string base_;
    // Set by makeSentinel and compared after every round.
    std::uint64_t sentinelSum_ = 0;
    CatalogueEnvironment environment_;
    std::shared_ptr<const Trash> trash_;
    Figures figures_;
};

}  // namespace

// Runs 2000 rounds unless a number is given. The exit code is 0 only without violations, so a
// script can rely on it without reading the figures.
int raceCommand(std::span<char* const> arguments) {
    std::uint64_t rounds = 2000;
    if (!arguments.empty()) {
        rounds = std::stoull(arguments[0]);
    }
    // A writable array, because mkdtemp replaces the X characters in place.
    char pattern[] = "/tmp/velmora-race-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    // The path is resolved, as a system's /tmp can itself be a link, and the mutator's links
    // should be the only ones on the way. If it cannot be resolved, the path from mkdtemp is used
    // as it is.
    const std::string base = resolvedPath(pattern).value_or(pattern);
    RaceBench bench(base);
    bench.setUp();
    bench.makeSentinel();
    // Started after the setup, so the seconds cover the rounds with their checks and not the first
    // building of the sentinel.
    Stopwatch watch;
    const Figures figures = bench.run(rounds);
    printFigure("race_rounds", static_cast<std::int64_t>(figures.rounds));
    printFigure("race_tray_swaps", static_cast<std::int64_t>(figures.traySwaps));
    printFigure("race_leftover_swaps", static_cast<std::int64_t>(figures.leftoverSwaps));
    printFigure("race_items_chosen", static_cast<std::int64_t>(figures.chosen));
    printFigure("race_items_moved", static_cast<std::int64_t>(figures.moved));
    printFigure("race_items_refused_after_a_swap",
                static_cast<std::int64_t>(figures.failedChanged));
    printFigure("race_items_failed_otherwise", static_cast<std::int64_t>(figures.failedOther));
    printFigure("race_bytes_erased", static_cast<std::int64_t>(figures.erased));
    printFigure("race_mutator_links_caught", static_cast<std::int64_t>(figures.linksCaught));
    printFigure("race_violations", static_cast<std::int64_t>(figures.violations));
    printFigure("race_seconds", watch.seconds());
    fs::remove_all(base);
    return figures.violations == 0 ? 0 : 1;
}

}  // namespace velmora::bench
