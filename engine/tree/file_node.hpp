#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/tree/file_kind.hpp"

namespace velmora {

class NodeArena;

// One file or folder of a scanned tree. Nodes live in the arenas of their `ScanTree`, which owns
// them all: a `FileNode*` stays valid for the life of that tree and nothing frees a single node.
// Identity is the address.
//
// Memory layout: a file is 40 bytes plus its name's bytes in the arena and one pointer in its
// parent's child array. Folders and packages are `DirectoryNode`s (128 bytes): the child array,
// the eight per-kind totals and, on the root only, the scanned path. Files carry none of that.
//
// Threads: while scanning, a folder is written only by the task that lists it; afterwards the
// tree belongs to the main thread and background readers take it without locks, so
// `removeFromParent` must not run while they do.
class FileNode {
  public:
    using Date = std::chrono::system_clock::time_point;

    FileNode(const FileNode&) = delete;
    FileNode& operator=(const FileNode&) = delete;

    // The entry's raw name bytes (the root: the scanned folder's display name).
    std::string_view name() const { return {name_, nameLength_}; }
    bool isDirectory() const { return (flags_ & directoryFlag) != 0; }
    bool isPackage() const { return (flags_ & packageFlag) != 0; }
    FileKind kind() const { return static_cast<FileKind>(kind_); }

    // Allocated bytes; for a folder the sum of its children once finalized.
    std::int64_t size() const { return size_; }
    void setSize(std::int64_t bytes) { size_ = bytes; }

    std::optional<Date> modified() const;
    void setModified(std::optional<Date> date);

    // Largest first once finalized. Always empty for files.
    std::span<FileNode* const> children() const;
    // Empty until finalize, then exactly eight slots indexed by `rawValue(FileKind)`.
    std::span<const std::int64_t> kindSizes() const;

    // The folder holding this node; null for the root and for a removed node.
    FileNode* parent() const { return parent_; }

    // The scanned path, on the root only.
    std::optional<std::string_view> rootURL() const;

    // The node's path: the root's scanned path with the names down to this node appended; a node
    // with neither parent nor root path yields its name alone. Walks up without recursion.
    std::string url() const;

    // The first child named exactly `name`, or null.
    FileNode* child(std::string_view name) const;
    // The node at a relative path such as "a/b/c"; empty pieces are skipped, so "" is this node.
    // Null when a piece names no child.
    FileNode* descendant(std::string_view relativePath) const;

    // The kind used to colour the node: its own kind for files and packages, otherwise the kind
    // with the most bytes (the lowest raw value on a tie), other when nothing is counted.
    FileKind dominantKind() const;
    std::int64_t bytesOfKind(FileKind kind) const;

    // Sums the children into `size` and `kindSizes` and sorts the children largest first. The
    // scanner calls it once per folder, after every task below that folder has finished.
    void finalize();

    // Detaches a node whose item left the disk: every ancestor shrinks by its size and kinds and
    // moves back into order among its siblings. A second call does nothing. The node keeps its
    // subtree, which stays valid while the tree lives.
    void removeFromParent();

    // Moves a node whose size changed among its parent's children until they are in order again:
    // behind every larger sibling and in front of the first one that is not larger.
    void restoreOrder();

    // The reverse of `removeFromParent` for a node whose item moved to another folder of the same
    // tree on disk (into a trash folder the scan holds): every ancestor of `this` folder, and the
    // folder itself, grows by `moved`'s size and kinds and moves forward into order. `moved` must
    // already be one of this folder's children, placed by size.
    void countArrived(const FileNode& moved);
    // `removeFromParent` for a child that this folder's children array no longer holds (the
    // caller gave the folder new children without it): `gone` is detached, and this folder and
    // every one above shrink by its size and kinds and move back into order.
    void countLeft(FileNode& gone);

  private:
    // Adds `node`'s size and kinds to `first` and every folder above it, or takes them away, and
    // keeps each of them in order among its siblings.
    static void recount(FileNode* first, const FileNode& node, bool arriving);

  protected:
    static constexpr std::uint8_t directoryFlag = 1;
    static constexpr std::uint8_t packageFlag = 2;
    static constexpr std::uint8_t kindSizesFlag = 4;
    static constexpr std::int64_t noDate = INT64_MIN;

    FileNode(std::string_view name, std::uint8_t flags, FileKind kind, std::int64_t size)
        : name_(name.data()),
          size_(size),
          nameLength_(static_cast<std::uint16_t>(name.size())),
          kind_(static_cast<std::uint8_t>(kind)),
          flags_(flags) {}
    ~FileNode() = default;

  private:
    friend class NodeArena;
    friend class DirectoryNode;

    const char* name_;
    FileNode* parent_ = nullptr;
    std::int64_t size_;
    std::int64_t modifiedNanoseconds_ = noDate;
    std::uint16_t nameLength_;
    std::uint8_t kind_;
    std::uint8_t flags_;
};

static_assert(sizeof(FileNode) == 40, "a file node must stay small: millions of them live at once");

// A folder or package: the parts of a node that files never need.
class DirectoryNode final : public FileNode {
  private:
    friend class FileNode;
    friend class NodeArena;

    DirectoryNode(std::string_view name, bool isPackage, FileKind kind)
        : FileNode(name, static_cast<std::uint8_t>(directoryFlag | (isPackage ? packageFlag : 0)),
                   kind, 0) {}

    FileNode** children_ = nullptr;
    std::uint32_t childCount_ = 0;
    std::uint32_t rootURLLength_ = 0;
    const char* rootURL_ = nullptr;
    std::array<std::int64_t, fileKindCount> kindSizes_{};
};

static_assert(sizeof(DirectoryNode) == 128);

// Sorts by size, larger first; nodes of equal size keep their relative order.
void sortBySize(std::span<FileNode*> nodes);

}  // namespace velmora
