#include "engine/tree/scanner.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/tree/file_kind.hpp"
#include "engine/tree/scan_parts.hpp"
#include "platform/directory_reader.hpp"
#include "platform/file_path.hpp"
#include "platform/saturating_math.hpp"
#include "platform/standardized_path.hpp"
#include "platform/thread_disk_reads.hpp"

namespace velmora {
namespace {

using namespace detail::scan;

// Folders one synchronous walk keeps open at a time. The deepest ones stay open (they open the
// next subfolders); a shallower folder is reopened through ".." from its child when the walk
// climbs back to it. So a tree of any depth needs this many descriptors per walk, not one per
// level.
constexpr std::size_t openFoldersPerWalk = 16;
// What one walker may hold at once: those folders, the subfolder it is opening, and one spare.
constexpr std::size_t descriptorsPerWalker = openFoldersPerWalk + 2;
// A handed-off folder is opened again name by name from the top, so handing off deeper than this
// would cost more than walking in place: a chain thousands of levels deep would be reopened once
// per side folder.
constexpr std::size_t deepestHandOff = 48;
// A cold disk answers many requests at once and a walker waiting on it leaves its part of the
// queue empty, so walkers are added while they wait, up to this many (or the descriptors allow).
constexpr std::size_t mostWalkers = 64;
// Entries listed between two looks at a walker's pace, so that a large folder on a cold disk adds
// walkers while it is being listed.
constexpr std::size_t entriesPerLook = 32;
// Time for those entries (or a folder) beyond which a walker may have waited on the disk. Warm,
// they take a few microseconds each.
constexpr std::chrono::microseconds slowStretch{500};
// Entries left in a listing below which idle walkers are not called to help with it.
constexpr std::size_t fewestShared = 8 * entriesPerShare;

class Scan {
  public:
    Scan(ScanTree& tree, ScanProgress& progress, const detail::ScanCalls& calls)
        : progress_(progress), calls_(calls), rootArena_(tree.makeArena()), tree_(tree) {}

    // Creates the root node.
    FileNode* makeRoot(std::string_view name, bool isPackage) {
        return rootArena_.makeDirectory(name, isPackage, FileKind::other);
    }

    void setRootURL(FileNode* root, std::string_view path) {
        root_ = root;
        rootArena_.setRootURL(root, path);
    }

    // Opens the scanned folder once; every task reaches its folder from this descriptor. False
    // when the folder cannot be opened.
    bool openAnchor(std::string_view path) {
        anchor_ = openFolder(std::string(path).c_str());
        const auto identity = anchor_ ? identityOf(anchor_.get()) : std::nullopt;
        if (!identity) {
            anchor_.reset();
            return false;
        }
        rootIdentity_ = *identity;
        return true;
    }

    FileIdentity rootIdentity() const { return rootIdentity_; }

    // Lists the root and everything below it on `first` threads (the calling one included), and
    // on more, up to `most`, while they wait on the disk; returns with every folder finalized.
    void run(std::string path, std::size_t first, std::size_t most);

  private:
    bool addWalker();
    void growIfWaiting(Lister& lister);
    void work(Lister& lister);
    std::optional<Task> nextTask();
    void runTask(Lister& lister, Task task);
    [[nodiscard]] bool readDirectory(Lister& lister, FileNode* node, int folder,
                                     FileIdentity identity, std::string_view path,
                                     std::vector<Subfolder>& subfolders);
    void walk(Lister& lister, Task task, FileDescriptor folder);
    bool handOff(Lister& lister, std::string_view path);
    void shareFacts(Lister& lister, const std::shared_ptr<SharedFacts>& facts,
                    std::string_view path);
    FileDescriptor reopen(const FileNode* node, FileIdentity identity, int& error) const;
    void countUnreadFolder(const FileNode* node, int error);
    static void release(Pending* pending);

    // Whether a walker waits for work that no task queued yet could give it. Read without the
    // lock on every step of a walk: a stale answer costs one task more or one less.
    bool hungry() const {
        return waiting_.load(std::memory_order_relaxed) > queued_.load(std::memory_order_relaxed);
    }

    ScanProgress& progress_;
    const detail::ScanCalls& calls_;
    NodeArena& rootArena_;
    ScanTree& tree_;
    FileDescriptor anchor_;
    FileIdentity rootIdentity_;
    FileNode* root_ = nullptr;

    std::mutex lock_;
    std::condition_variable wakeUp_;
    std::deque<Task> tasks_;
    // Under `lock_`; a walker's lister and thread stay until the scan is over.
    std::deque<std::unique_ptr<Lister>> listers_;
    std::deque<std::jthread> threads_;
    std::size_t walkers_ = 1;
    std::size_t mostWalkers_ = 1;
    std::atomic<bool> mayGrow_{false};
    std::size_t waitingWalkers_ = 0;  // under `lock_`; `waiting_` mirrors it
    bool finished_ = false;
    std::atomic<std::size_t> waiting_{0};
    std::atomic<std::size_t> queued_{0};
};

void Scan::run(std::string path, std::size_t first, std::size_t most) {
    tasks_.push_back({{root_, rootIdentity_}, nullptr, std::move(path), 0, {}, 0, nullptr});
    queued_ = 1;
    mostWalkers_ = std::max(first, most);
    mayGrow_ = mostWalkers_ > first;
    listers_.push_back(std::make_unique<Lister>(tree_.makeArena()));
    Lister& own = *listers_.front();
    for (std::size_t i = 1; i < first; ++i) {
        if (!addWalker()) {
            break;  // fewer walkers still walk everything
        }
    }
    work(own);
    // Every walker has seen the work end, so none adds another now.
    std::deque<std::jthread> threads;
    {
        const std::scoped_lock lock(lock_);
        threads.swap(threads_);
    }
}

// Starts one more walker unless the scan has all it may have. Called while the caller is busy, so
// the work cannot end in between.
bool Scan::addWalker() {
    Lister* lister = nullptr;
    {
        const std::scoped_lock lock(lock_);
        if (finished_ || walkers_ >= mostWalkers_) {
            mayGrow_ = false;
            return false;
        }
        // Counted before the thread starts, so no walker can see the work as over while a
        // thread is still coming.
        walkers_ += 1;
        listers_.push_back(std::make_unique<Lister>(tree_.makeArena()));
        lister = listers_.back().get();
    }
    try {
        std::jthread thread([this, lister] { work(*lister); });
        const std::scoped_lock lock(lock_);
        threads_.push_back(std::move(thread));
        return true;
    } catch (const std::system_error&) {
        const std::scoped_lock lock(lock_);
        walkers_ -= 1;
        mostWalkers_ = walkers_;
        mayGrow_ = false;
        return false;
    }
}

std::optional<Task> Scan::nextTask() {
    std::unique_lock lock(lock_);
    waitingWalkers_ += 1;
    waiting_.store(waitingWalkers_, std::memory_order_relaxed);
    while (tasks_.empty() && !finished_) {
        if (waitingWalkers_ == walkers_) {
            // Every walker waits and no task is left: nothing can make more.
            finished_ = true;
            wakeUp_.notify_all();
            break;
        }
        wakeUp_.wait(lock);
    }
    if (tasks_.empty()) {
        return std::nullopt;
    }
    Task task = std::move(tasks_.front());
    tasks_.pop_front();
    queued_.store(tasks_.size(), std::memory_order_relaxed);
    waitingWalkers_ -= 1;
    waiting_.store(waitingWalkers_, std::memory_order_relaxed);
    return task;
}

void Scan::work(Lister& lister) {
    while (auto task = nextTask()) {
        // A stretch counts from the task's start, not from the wait for it.
        if (mayGrow_.load(std::memory_order_relaxed)) {
            lister.diskReads = calls_.diskReads();
            lister.lastLook = calls_.now();
        }
        runTask(lister, std::move(*task));
    }
}

void Scan::runTask(Lister& lister, Task task) {
    if (task.help) {
        // After a cancel the walker that lists the folder takes what is left itself.
        while (!progress_.isCancelled() && task.help->fetchShare()) {
        }
        return;
    }
    FileNode* node = task.folder.node;
    if (progress_.isCancelled()) {
        node->finalize();
        release(task.parent);
        return;
    }
    int error = task.openError;
    FileDescriptor folder = std::move(task.opened);
    if (!folder && error == 0) {
        folder = reopen(node, task.folder.identity, error);
    }
    if (!folder) {
        countUnreadFolder(node, error);
        node->finalize();
        release(task.parent);
        return;
    }
    walk(lister, std::move(task), std::move(folder));
}

void Scan::countUnreadFolder(const FileNode* node, int error) {
    // The scanned folder itself counts whatever the reason: it is what the user asked for.
    if (node == root_ || isRefusal(error)) {
        progress_.addDeniedFolder(isRefusal(error) && isOwnFolder(node->url()));
    }
}

void Scan::release(Pending* pending) {
    while (pending != nullptr && pending->holds.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        pending->node->finalize();
        pending = pending->parent;
    }
}

bool Scan::readDirectory(Lister& lister, FileNode* node, int folder, FileIdentity identity,
                         std::string_view path, std::vector<Subfolder>& subfolders) {
    if (!lister.reader.read(folder)) {
        countUnreadFolder(node, errno);
        return false;
    }
    lister.children.clear();
    std::int64_t files = 0;
    std::int64_t bytes = 0;
    std::int64_t vanished = 0;
    std::size_t sinceLook = 0;
    const std::vector<std::string_view>& names = lister.reader.names();
    std::shared_ptr<SharedFacts> shared;
    std::size_t sharedFrom = 0;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string_view name = names[i];
        if (++sinceLook == entriesPerLook) {
            sinceLook = 0;
            growIfWaiting(lister);
            if (!shared && names.size() - i >= fewestShared && hungry()) {
                shared = std::make_shared<SharedFacts>(
                    calls_, folder, identity.device,
                    std::span<const std::string_view>(names).subspan(i));
                sharedFrom = i;
                shareFacts(lister, shared, path);
            }
        }
        const auto facts =
            shared ? (*shared)[i - sharedFrom] : calls_.facts(folder, name.data(), identity.device);
        if (!facts) {
            vanished += 1;
            continue;
        }
        if (facts->type == EntryFacts::Type::symbolicLink) {
            continue;
        }
        if (facts->type == EntryFacts::Type::directory) {
            if (facts->isMountRoot) {
                continue;
            }
            const std::string extension = lowercasedExtension(name);
            const bool isPackage = isPackageExtension(extension);
            FileNode* child = lister.arena.makeDirectory(
                name, isPackage, isPackage ? forPackage(extension) : FileKind::other);
            child->setModified(dateFromNanoseconds(facts->modifiedNanoseconds));
            lister.children.push_back(child);
            subfolders.push_back({child, facts->identity});
            continue;
        }
        std::int64_t size = facts->allocatedBytes;
        if (facts->linkCount > 1 && !progress_.insertHardLink(facts->identity)) {
            size = 0;
        }
        FileNode* child = lister.arena.makeFile(name, kindForFileName(name), size);
        child->setModified(dateFromNanoseconds(facts->modifiedNanoseconds));
        lister.children.push_back(child);
        files += 1;
        bytes = saturatingAdd(bytes, size);
    }
    lister.arena.setChildren(node, lister.children);
    progress_.addListedFolder(files, bytes, path, vanished);
    growIfWaiting(lister);
    return true;
}

// A walker that waits on the disk would leave it idle were it the only one: one more keeps a
// request in the disk's queue meanwhile. Not when a walker is idle: it lacks work, not a disk.
// The sign is a slow stretch in which the walker read from the disk. Waits alone are no sign: a
// warm scan's walkers wait on each other's locks, and more walkers would only wait more.
void Scan::growIfWaiting(Lister& lister) {
    if (!mayGrow_.load(std::memory_order_relaxed)) {
        return;
    }
    // Reads are counted only after a slow stretch: the count costs a system call, the clock
    // does not, and a walker that keeps pace with a warm disk has no need of it.
    const auto now = calls_.now();
    const bool slow = now - lister.lastLook >= slowStretch;
    lister.lastLook = now;
    if (!slow) {
        return;
    }
    const std::uint64_t reads = calls_.diskReads();
    if (reads != lister.diskReads && waiting_.load(std::memory_order_relaxed) == 0) {
        addWalker();
    }
    lister.diskReads = reads;
}

// Fetches the facts of the rest of a large folder with the walkers that wait for work, and returns
// when all are in. Walkers that come to wait meanwhile are given a subfolder left in this walk
// first, which is more work than a share.
void Scan::shareFacts(Lister& lister, const std::shared_ptr<SharedFacts>& facts,
                      std::string_view path) {
    do {
        while (hungry() && handOff(lister, path)) {
        }
        if (hungry() && facts->sharesLeft() > 1) {
            const std::scoped_lock lock(lock_);
            // One task for each walker that waits and has none yet, leaving a share for this one.
            const std::size_t wanted =
                waitingWalkers_ > tasks_.size() ? waitingWalkers_ - tasks_.size() : 0;
            for (std::size_t i = 0; i < std::min(wanted, facts->sharesLeft() - 1); ++i) {
                tasks_.push_back({{nullptr, {}}, nullptr, {}, 0, {}, 0, facts});
            }
            queued_.store(tasks_.size(), std::memory_order_relaxed);
            wakeUp_.notify_all();
        }
        growIfWaiting(lister);
    } while (facts->fetchShare());
    facts->waitForEveryShare();
}

// Gives a waiting walker the next subfolder of the shallowest folder this walk has not finished:
// the one most likely to hold a large subtree. False when the walk has none left to give.
bool Scan::handOff(Lister& lister, std::string_view path) {
    for (Frame& frame : lister.frames) {
        if (frame.depth >= deepestHandOff) {
            return false;
        }
        if (frame.next == frame.end) {
            continue;
        }
        const Subfolder subfolder = lister.pending[frame.next++];
        if (frame.pending == nullptr) {
            frame.pending = &lister.holds.emplace_back(frame.node);
        }
        frame.pending->holds.fetch_add(1, std::memory_order_relaxed);
        std::string subfolderPath(path.substr(0, frame.pathLength));
        appendPathComponent(subfolderPath, subfolder.node->name());
        FileDescriptor opened;
        int openError = 0;
        if (frame.folder) {
            // Opened here as the walk would open it: one call instead of one per level.
            opened = calls_.openSubfolder(frame.folder.get(),
                                          std::string(subfolder.node->name()).c_str());
            openError = opened ? 0 : errno;
        }
        {
            const std::scoped_lock lock(lock_);
            tasks_.push_back({subfolder, frame.pending, std::move(subfolderPath), frame.depth + 1,
                              std::move(opened), openError, nullptr});
            queued_.store(tasks_.size(), std::memory_order_relaxed);
        }
        // Woken after the lock is let go, so the walker does not wake only to wait for it.
        wakeUp_.notify_one();
        return true;
    }
    return false;
}

void Scan::walk(Lister& lister, Task task, FileDescriptor folder) {
    std::vector<Subfolder>& pending = lister.pending;
    std::vector<Frame>& frames = lister.frames;
    pending.clear();
    frames.clear();
    std::string path = std::move(task.path);
    FileNode* node = task.folder.node;
    if (!readDirectory(lister, node, folder.get(), task.folder.identity, path, pending) ||
        pending.empty()) {
        node->finalize();
        release(task.parent);
        return;
    }
    std::size_t openCount = 1;
    frames.push_back({node, std::move(folder), task.folder.identity, 0, 0, pending.size(),
                      path.size(), nullptr, task.depth});
    std::string name;  // the subfolder's name, NUL-terminated for the system call

    // Invariant: the frames with an open folder are the last `openCount` ones.
    while (!frames.empty()) {
        // As many subfolders as walkers wait, so a crowd of new walkers gets going at once.
        while (hungry() && !progress_.isCancelled() && handOff(lister, path)) {
        }
        Frame& top = frames.back();
        if (top.next == top.end) {
            FileDescriptor finished = std::move(top.folder);
            if (finished) {
                --openCount;
            }
            if (top.pending == nullptr) {
                // Walked entirely here: done now, and the folder above waits for nothing.
                top.node->finalize();
                if (frames.size() == 1) {
                    release(task.parent);
                }
            } else if (frames.size() == 1) {
                top.pending->parent = task.parent;
                release(top.pending);
            } else {
                // Parts of this subtree still run elsewhere, so the folder above must wait
                // for it too. Linked before letting go, so the last hold finds its parent.
                Frame& above = frames[frames.size() - 2];
                if (above.pending == nullptr) {
                    above.pending = &lister.holds.emplace_back(above.node);
                }
                above.pending->holds.fetch_add(1, std::memory_order_relaxed);
                top.pending->parent = above.pending;
                release(top.pending);
            }
            pending.resize(top.first);
            frames.pop_back();
            if (frames.empty()) {
                break;
            }
            Frame& parent = frames.back();
            path.resize(parent.pathLength);
            if (!parent.folder && finished) {
                parent.folder = reopenParent(calls_, finished.get(), parent.identity);
                openCount += parent.folder ? 1 : 0;
            }
            continue;
        }

        const Subfolder subfolder = pending[top.next++];
        if (progress_.isCancelled()) {
            subfolder.node->finalize();
            continue;
        }
        int error = 0;
        if (!top.folder) {
            // Climbing back through ".." failed (the folder moved, or a descriptor was lost):
            // find it again by name from the scanned folder.
            top.folder = reopen(top.node, top.identity, error);
            openCount += top.folder ? 1 : 0;
        }
        name.assign(subfolder.node->name());
        FileDescriptor opened;
        if (top.folder) {
            opened = calls_.openSubfolder(top.folder.get(), name.c_str());
            error = opened ? 0 : errno;
        }
        if (!opened) {
            countUnreadFolder(subfolder.node, error);
            subfolder.node->finalize();
            continue;
        }
        const std::size_t parentPathLength = top.pathLength;
        appendPathComponent(path, subfolder.node->name());
        const std::size_t first = pending.size();
        const bool listed =
            readDirectory(lister, subfolder.node, opened.get(), subfolder.identity, path, pending);
        if (!listed || pending.size() == first) {
            subfolder.node->finalize();
            path.resize(parentPathLength);
            continue;
        }
        frames.push_back({subfolder.node, std::move(opened), subfolder.identity, first, first,
                          pending.size(), path.size(), nullptr, top.depth + 1});
        if (++openCount > openFoldersPerWalk) {
            frames[frames.size() - openCount].folder.reset();
            --openCount;
        }
    }
}

// `error` is set when the folder is not found: the failed call's error, or ENOENT when the path
// now leads to another folder.
FileDescriptor Scan::reopen(const FileNode* node, FileIdentity identity, int& error) const {
    std::vector<std::string_view> names;
    for (const FileNode* step = node; step != root_ && step != nullptr; step = step->parent()) {
        names.push_back(step->name());
    }
    FileDescriptor current = calls_.openSubfolder(anchor_.get(), ".");
    error = current ? 0 : errno;
    std::string name;
    for (auto it = names.rbegin(); it != names.rend() && current; ++it) {
        name.assign(*it);
        FileDescriptor next = calls_.openSubfolder(current.get(), name.c_str());
        error = next ? 0 : errno;
        current = std::move(next);
    }
    if (current && identityOf(current.get()) != identity) {
        current.reset();
        error = ENOENT;
    }
    return current;
}

}  // namespace

std::shared_ptr<ScanTree> scanTree(std::string_view path, ScanProgress& progress) {
    static const detail::ScanCalls system;
    return detail::scanTree(path, progress, system, detail::ScanWalkers{});
}

std::shared_ptr<ScanTree> detail::scanTree(std::string_view path, ScanProgress& progress,
                                           const ScanCalls& calls, std::size_t walkers) {
    return scanTree(path, progress, calls, ScanWalkers{walkers, walkers});
}

std::shared_ptr<ScanTree> detail::scanTree(std::string_view path, ScanProgress& progress,
                                           const ScanCalls& calls, ScanWalkers walkers) {
    auto tree = std::make_shared<ScanTree>();
    Scan scan(*tree, progress, calls);
    // Scanned, stored and shown as one absolute path: a relative one would leave every `url()`
    // relative to a working folder that may change.
    // An empty path names no folder (it is not the working folder).
    std::string standardized = path.empty() ? std::string() : absoluteStandardizedPath(path);
    FileNode* root = scan.makeRoot(lastPathComponent(standardized), isInsidePackage(standardized));
    scan.setRootURL(root, standardized);
    tree->setRoot(root);
    if (progress.isCancelled()) {
        root->finalize();
        return tree;
    }
    if (!scan.openAnchor(standardized)) {
        progress.addDeniedFolder(isOwnFolder(standardized));
        root->finalize();
        return tree;
    }
    tree->setRootIdentity(scan.rootIdentity());
    const std::size_t first = walkers.first == 0 ? defaultScanWalkers() : walkers.first;
    const std::size_t most = walkers.most == 0 ? mostWalkers : walkers.most;
    // However many walkers were asked for, only as many run as the free descriptors allow.
    const std::size_t allowed = std::max<std::size_t>(freeDescriptors() / descriptorsPerWalker, 1);
    scan.run(std::move(standardized), std::min(first, allowed), std::min(most, allowed));
    return tree;
}

std::size_t detail::defaultScanWalkers() {
    // One per core keeps a warm scan busy; a cold one adds walkers while they wait on the disk.
    return std::max<std::size_t>(std::thread::hardware_concurrency(), 2);
}
}  // namespace velmora
