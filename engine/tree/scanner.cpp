#include "engine/tree/scanner.hpp"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/tree/file_kind.hpp"
#include "platform/directory_reader.hpp"
#include "platform/file_path.hpp"
#include "platform/saturating_math.hpp"
#include "platform/standardized_path.hpp"

namespace velmora {
namespace {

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

std::optional<FileNode::Date> dateFromNanoseconds(std::optional<std::int64_t> nanoseconds) {
    if (!nanoseconds) {
        return std::nullopt;
    }
    return FileNode::Date{std::chrono::nanoseconds{*nanoseconds}};
}

// The open folder `child`'s parent, when it is still the folder `expected`: a subtree moved
// during the scan must not lead the walk to a folder outside the tree.
FileDescriptor reopenParent(const detail::ScanCalls& calls, int child, FileIdentity expected) {
    FileDescriptor parent = calls.openSubfolder(child, "..");
    if (parent && identityOf(parent.get()) != expected) {
        parent.reset();
    }
    return parent;
}

// A relative path is taken from the working folder, so that the scanned folder's name and the
// folders above it are known whatever form the path came in.
std::string absoluteStandardizedPath(std::string_view path) {
    if (path.starts_with('/')) {
        return standardizedPath(path);
    }
    std::unique_ptr<char, decltype(&std::free)> working(::getcwd(nullptr, 0), &std::free);
    return standardizedPath((working ? std::string(working.get()) : std::string()) + "/" +
                            std::string(path));
}

// A subfolder found by a listing and not yet listed itself.
struct Subfolder {
    FileNode* node;
    FileIdentity identity;
};

// A folder whose walk has handed subfolders to other walkers: whoever lets go of the last hold
// (the walk when it is done with the folder, or a handed-off subtree when it is finalized)
// finalizes it and lets go of the hold it has on its own parent.
struct Pending {
    explicit Pending(FileNode* folder) : node(folder) {}

    FileNode* node;
    Pending* parent = nullptr;
    std::atomic<std::size_t> holds{1};
};

// A subtree any walker may take: its folder is known but not listed yet. It holds `parent`,
// which is null for the scanned folder.
struct Task {
    Subfolder folder;
    Pending* parent;
    std::string path;
    std::size_t depth;  // levels below the scanned folder
};

// One folder of a walk whose subfolders are being walked. `pending` is a stack of subfolder
// lists: a frame owns the range [first, end) of it, and the range goes when the frame does.
struct Frame {
    FileNode* node;
    FileDescriptor folder;
    FileIdentity identity;
    std::size_t first;
    std::size_t next;
    std::size_t end;
    std::size_t pathLength;
    Pending* pending;  // made when the first subfolder is handed off
    std::size_t depth;
};

// What one walker thread needs: its arena, buffers reused from folder to folder, and the holds
// its walks made (they live as long as the scan, whichever thread lets go of them).
struct Lister {
    explicit Lister(NodeArena& nodes) : arena(nodes) {}

    NodeArena& arena;
    DirectoryReader reader;
    std::vector<FileNode*> children;
    std::vector<Subfolder> pending;
    std::vector<Frame> frames;
    std::deque<Pending> holds;
};

// Descriptor numbers still free below the soft limit, the scanner's own anchor not counted.
std::size_t freeDescriptors() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) {
        return SIZE_MAX;
    }
    DirectoryReader reader;
    const FileDescriptor open = openFolder("/proc/self/fd");
    if (!open || !reader.read(open.get())) {
        return SIZE_MAX;
    }
    // The listing's own descriptor is among the names and is closed again at once.
    const std::size_t used = reader.names().size() - 1;
    return limit.rlim_cur > used ? static_cast<std::size_t>(limit.rlim_cur) - used : 0;
}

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

    // Lists the root and everything below it on up to `walkers` threads (the calling one
    // included), then returns with every folder finalized.
    void run(std::string path, std::size_t walkers);

  private:
    void work(Lister& lister);
    std::optional<Task> nextTask();
    void runTask(Lister& lister, Task task);
    [[nodiscard]] bool readDirectory(Lister& lister, FileNode* node, int folder,
                                     FileIdentity identity, std::string_view path,
                                     std::vector<Subfolder>& subfolders);
    void walk(Lister& lister, Task task, FileDescriptor folder);
    bool handOff(Lister& lister, const std::string& path);
    FileDescriptor reopen(const FileNode* node, FileIdentity identity) const;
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
    std::size_t walkers_ = 1;
    std::size_t waitingWalkers_ = 0;  // under `lock_`; `waiting_` mirrors it
    bool finished_ = false;
    std::atomic<std::size_t> waiting_{0};
    std::atomic<std::size_t> queued_{0};
};

void Scan::run(std::string path, std::size_t walkers) {
    tasks_.push_back({{root_, rootIdentity_}, nullptr, std::move(path), 0});
    queued_ = 1;
    std::vector<std::unique_ptr<Lister>> listers;
    listers.push_back(std::make_unique<Lister>(tree_.makeArena()));
    std::vector<std::jthread> threads;
    for (std::size_t i = 1; i < walkers; ++i) {
        listers.push_back(std::make_unique<Lister>(tree_.makeArena()));
        Lister& lister = *listers.back();
        try {
            // Counted before the thread starts, so no walker can see the work as over while a
            // thread is still coming.
            {
                const std::scoped_lock lock(lock_);
                walkers_ += 1;
            }
            threads.emplace_back([this, &lister] { work(lister); });
        } catch (const std::system_error&) {
            const std::scoped_lock lock(lock_);
            walkers_ -= 1;
            break;  // fewer walkers still walk everything
        }
    }
    work(*listers.front());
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
        runTask(lister, std::move(*task));
    }
}

void Scan::runTask(Lister& lister, Task task) {
    FileNode* node = task.folder.node;
    if (progress_.isCancelled()) {
        node->finalize();
        release(task.parent);
        return;
    }
    FileDescriptor folder = reopen(node, task.folder.identity);
    if (!folder) {
        progress_.addDeniedFolder();
        node->finalize();
        release(task.parent);
        return;
    }
    walk(lister, std::move(task), std::move(folder));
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
        progress_.addDeniedFolder();
        return false;
    }
    lister.children.clear();
    std::int64_t files = 0;
    std::int64_t bytes = 0;
    std::int64_t vanished = 0;
    for (const std::string_view name : lister.reader.names()) {
        const auto facts = calls_.facts(folder, name.data(), identity.device);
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
    return true;
}

// Gives a waiting walker the next subfolder of the shallowest folder this walk has not finished:
// the one most likely to hold a large subtree. False when the walk has none left to give.
bool Scan::handOff(Lister& lister, const std::string& path) {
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
        std::string subfolderPath = path.substr(0, frame.pathLength);
        appendPathComponent(subfolderPath, subfolder.node->name());
        const std::scoped_lock lock(lock_);
        tasks_.push_back({subfolder, frame.pending, std::move(subfolderPath), frame.depth + 1});
        queued_.store(tasks_.size(), std::memory_order_relaxed);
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
        if (hungry() && !progress_.isCancelled()) {
            handOff(lister, path);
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
        if (!top.folder) {
            // Climbing back through ".." failed (the folder moved, or a descriptor was lost):
            // find it again by name from the scanned folder.
            top.folder = reopen(top.node, top.identity);
            openCount += top.folder ? 1 : 0;
        }
        name.assign(subfolder.node->name());
        FileDescriptor opened =
            top.folder ? calls_.openSubfolder(top.folder.get(), name.c_str()) : FileDescriptor();
        if (!opened) {
            progress_.addDeniedFolder();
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

FileDescriptor Scan::reopen(const FileNode* node, FileIdentity identity) const {
    std::vector<std::string_view> names;
    for (const FileNode* step = node; step != root_ && step != nullptr; step = step->parent()) {
        names.push_back(step->name());
    }
    FileDescriptor current = calls_.openSubfolder(anchor_.get(), ".");
    std::string name;
    for (auto it = names.rbegin(); it != names.rend() && current; ++it) {
        name.assign(*it);
        current = calls_.openSubfolder(current.get(), name.c_str());
    }
    if (current && identityOf(current.get()) != identity) {
        current.reset();
    }
    return current;
}

}  // namespace

std::shared_ptr<ScanTree> scanTree(std::string_view path, ScanProgress& progress) {
    static const detail::ScanCalls system;
    return detail::scanTree(path, progress, system);
}

std::shared_ptr<ScanTree> detail::scanTree(std::string_view path, ScanProgress& progress,
                                           const ScanCalls& calls, std::size_t walkers) {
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
        progress.addDeniedFolder();
        root->finalize();
        return tree;
    }
    tree->setRootIdentity(scan.rootIdentity());
    if (walkers == 0) {
        walkers = defaultScanWalkers();
    }
    // However many walkers were asked for, only as many run as the free descriptors allow.
    walkers = std::clamp<std::size_t>(freeDescriptors() / descriptorsPerWalker, 1, walkers);
    scan.run(std::move(standardized), walkers);
    return tree;
}

std::size_t detail::defaultScanWalkers() {
    // Listing is mostly waiting for the file system: more walkers than cores keep a cold disk
    // busy, and cost little on a warm one.
    return std::clamp<std::size_t>(std::size_t{2} * std::thread::hardware_concurrency(), 2, 32);
}

bool isInsidePackage(std::string_view path) {
    std::string current = absoluteStandardizedPath(path);
    while (current != "/") {
        struct stat status {};
        if (isPackageExtension(lowercasedExtension(lastPathComponent(current))) &&
            ::lstat(current.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) {
            return true;
        }
        const auto slash = current.rfind('/');
        current.resize(slash == 0 ? 1 : slash);
    }
    return false;
}

}  // namespace velmora
