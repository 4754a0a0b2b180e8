#include "engine/tree/scanner.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <oneapi/tbb/enumerable_thread_specific.h>
#include <oneapi/tbb/task_group.h>

#include <cstdlib>
#include <memory>
#include <string>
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

// What one thread needs to list folders: its arena and buffers reused from folder to folder.
// A task that waits for child tasks has finished with it before it waits, so the tasks that
// thread runs meanwhile may use it.
struct Lister {
    explicit Lister(NodeArena& nodes) : arena(nodes) {}

    NodeArena& arena;
    DirectoryReader reader;
    std::vector<FileNode*> children;
};

class Scan {
  public:
    Scan(ScanTree& tree, ScanProgress& progress, const detail::ScanCalls& calls)
        : tree_(tree), progress_(progress), calls_(calls) {}

    // Creates the root node in this thread's arena.
    FileNode* makeRoot(std::string_view name, bool isPackage) {
        return lister().arena.makeDirectory(name, isPackage, FileKind::other);
    }

    void setRootURL(FileNode* root, std::string_view path) {
        root_ = root;
        lister().arena.setRootURL(root, path);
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

    // Lists `node` and everything below it, then finalizes it. At depth 0 and 1 a folder with at
    // least two subfolders gives each of them a task of its own; otherwise, and deeper, the
    // subtree is walked here.
    void scanDirectory(FileNode* node, FileIdentity identity, int depth, std::string path);

  private:
    Lister& lister() {
        auto& slot = listers_.local();
        if (!slot) {
            slot = std::make_unique<Lister>(tree_.makeArena());
        }
        return *slot;
    }

    [[nodiscard]] bool readDirectory(Lister& lister, FileNode* node, int folder,
                                     FileIdentity identity, std::string_view path,
                                     std::vector<Subfolder>& subfolders);
    void walk(Lister& lister, FileNode* node, FileDescriptor folder, FileIdentity identity,
              std::string path, std::vector<Subfolder> subfolders);
    FileDescriptor reopen(const FileNode* node, FileIdentity identity) const;

    ScanTree& tree_;
    ScanProgress& progress_;
    const detail::ScanCalls& calls_;
    FileDescriptor anchor_;
    FileIdentity rootIdentity_;
    FileNode* root_ = nullptr;
    tbb::enumerable_thread_specific<std::unique_ptr<Lister>> listers_;
};

void Scan::scanDirectory(FileNode* node, FileIdentity identity, int depth, std::string path) {
    if (progress_.isCancelled()) {
        node->finalize();
        return;
    }
    Lister& lister = this->lister();
    FileDescriptor folder = reopen(node, identity);
    if (!folder) {
        progress_.addDeniedFolder();
        node->finalize();
        return;
    }
    std::vector<Subfolder> subfolders;
    if (!readDirectory(lister, node, folder.get(), identity, path, subfolders)) {
        node->finalize();
        return;
    }
    if (depth > 1 || subfolders.size() < 2) {
        walk(lister, node, std::move(folder), identity, std::move(path), std::move(subfolders));
        return;
    }
    // Each child task opens its own folder from the anchor, so none of these stays open while
    // the tasks run.
    folder.reset();
    tbb::task_group group;
    for (const Subfolder& subfolder : subfolders) {
        std::string subfolderPath = path;
        appendPathComponent(subfolderPath, subfolder.node->name());
        // Task bodies are called as const, so the path is copied in rather than moved.
        group.run([this, subfolder, depth, subfolderPath = std::move(subfolderPath)] {
            scanDirectory(subfolder.node, subfolder.identity, depth + 1, subfolderPath);
        });
    }
    group.wait();
    node->finalize();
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

void Scan::walk(Lister& lister, FileNode* node, FileDescriptor folder, FileIdentity identity,
                std::string path, std::vector<Subfolder> subfolders) {
    // One frame per folder whose subfolders are being walked. `pending` is a stack of subfolder
    // lists: a frame owns the range [first, end) of it, and the range goes when the frame does.
    struct Frame {
        FileNode* node;
        FileDescriptor folder;
        FileIdentity identity;
        std::size_t first;
        std::size_t next;
        std::size_t end;
        std::size_t pathLength;
    };
    std::vector<Subfolder> pending = std::move(subfolders);
    std::vector<Frame> frames;
    std::size_t openCount = folder ? 1 : 0;
    frames.push_back({node, std::move(folder), identity, 0, 0, pending.size(), path.size()});
    std::string name;  // the subfolder's name, NUL-terminated for the system call

    // Invariant: the frames with an open folder are the last `openCount` ones.
    while (!frames.empty()) {
        Frame& top = frames.back();
        if (top.next == top.end) {
            top.node->finalize();
            FileDescriptor finished = std::move(top.folder);
            if (finished) {
                --openCount;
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
                          pending.size(), path.size()});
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
                                           const ScanCalls& calls) {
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
    scan.scanDirectory(root, scan.rootIdentity(), 0, std::move(standardized));
    return tree;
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
