#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "engine/tree/arena_space.hpp"
#include "engine/tree/file_node.hpp"
#include "platform/file_identity.hpp"

namespace velmora {

// Bump storage for the nodes, child arrays and names of one scan, in spans of its tree's
// `ArenaSpace`. Nothing is freed on its own: the whole space goes when its `ScanTree` does, so
// destroying a tree never walks it. An arena is used by one thread at a time; a parallel scan
// gives each worker its own.
class NodeArena {
  public:
    explicit NodeArena(ArenaSpace& space) : space_(space) {}
    NodeArena(const NodeArena&) = delete;
    NodeArena& operator=(const NodeArena&) = delete;

    // A file node with `name` copied into the arena. Names longer than 65,535 bytes (no file
    // system allows them) are cut.
    FileNode* makeFile(std::string_view name, FileKind kind, std::int64_t size);
    // A folder or package node, size 0 and no children until `setChildren` and `finalize`.
    FileNode* makeDirectory(std::string_view name, bool isPackage, FileKind kind);

    // Gives `folder` its children in this order and makes it their parent. Replaces any
    // earlier children; `folder` must be a directory.
    void setChildren(FileNode* folder, std::span<FileNode* const> children);
    // Records the scanned path on the root folder.
    void setRootURL(FileNode* root, std::string_view url);
    // Gives `node` a name copied into the arena; cut as `makeFile` cuts names.
    void setName(FileNode* node, std::string_view name);

  private:
    void* allocate(std::size_t size, std::size_t alignment);
    char* allocateText(std::size_t size);
    void takeSpan();
    std::string_view copyName(std::string_view text);

    // The free part of the current span. Nodes and pointer arrays need alignment and are taken
    // from its low end; names do not, so they are taken from its high end and pack tight.
    std::byte* low_ = nullptr;
    std::byte* high_ = nullptr;
    ArenaSpace& space_;
};

// Owns every node and name of one scan. `FileNode*` values handed out stay valid until the tree
// is destroyed, removed nodes included. `makeArena` may be called from any thread; each arena it
// returns is for one thread at a time.
class ScanTree {
  public:
    ScanTree() = default;
    ScanTree(const ScanTree&) = delete;
    ScanTree& operator=(const ScanTree&) = delete;

    NodeArena& makeArena();

    FileNode* root() const { return root_; }
    void setRoot(FileNode* root) { root_ = root; }
    // The root's name is what the scanned place is called, not a path: a scan of "/" is named
    // after its disk. Only before the tree is shared with readers.
    void setRootName(std::string_view name);

    // The scanned folder's device and inode as the scan opened it; nothing for a tree the
    // scanner did not list (its folder could not be opened, or the tree was built in memory).
    // Whatever later acts on the disk in the tree's name starts from the folder with this
    // identity, so a folder put in its place since is never taken for it.
    std::optional<FileIdentity> rootIdentity() const { return rootIdentity_; }
    void setRootIdentity(FileIdentity identity) { rootIdentity_ = identity; }

    // What the tree's memory holds, as `ArenaSpace::residentBytes` counts it.
    std::size_t reservedBytes() const { return space_.residentBytes(); }

    // A node whose item moved on disk to `relativePath` ("a/b/name", below the root).
    struct Arrival {
        FileNode* node;  // detached from this tree; null: only the folders of the path
        std::string_view relativePath;
    };
    // What `moveInto` did to the tree besides hanging the nodes.
    struct Arrived {
        std::vector<FileNode*> firstMade;  // per arrival: the first folder made for it, or null
        // Nodes detached because an arrival now holds their name: the item they stood for had
        // left that place, since no two items share a name in a folder.
        std::vector<FileNode*> displaced;
    };

    // Hangs each node, detached from this tree, into the tree again where its item now is on
    // disk: folders on the way that the scan did not see are made (empty), the node takes the
    // path's last name, a node of that name already there is detached, and every folder above it
    // grows by its bytes, as a new scan would count them. One pass: each folder that takes nodes
    // gets one new child array, whatever their number. A node already attached, or whose path
    // runs through a file or a package, stays out. An arrival without a node only makes the
    // folders of its whole path that the tree lacks (the folder an item came with, which stays
    // after the item left). Main thread, while no other thread reads the tree.
    Arrived moveInto(std::span<const Arrival> arrivals);
    // A detached file node of `size` allocated bytes, for an item that came into being after the
    // scan; `moveInto` hangs it.
    FileNode* makeFile(std::string_view name, std::int64_t size);

  private:
    NodeArena& changes();

    // Declared first, so it outlives the arenas that write to it.
    ArenaSpace space_;
    std::mutex mutex_;
    std::vector<std::unique_ptr<NodeArena>> arenas_;
    FileNode* root_ = nullptr;
    std::optional<FileIdentity> rootIdentity_;
    NodeArena* changes_ = nullptr;  // for what is added after the scan
};

}  // namespace velmora
