#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/analyses/duplicate_group.hpp"
#include "engine/classifier/insight.hpp"
#include "engine/tree/file_node.hpp"

namespace velmora {

class RemovedNodes;

// Whether a duplicate copy is the user's own file, which "select the extra copies" may put in the
// tray: not protected, counted among the user's files (pictures, videos, music, documents,
// downloads, cloud folders, other files), and neither inside a package nor in a hidden folder
// below the scanned folder. Copies in an application's data, a cache, build output or an
// application are never picked: a program may need that very copy.
bool isUsersOwnCopy(const FileNode& file, const Insight& insight);

// The copy of a duplicate group that "select the extra copies" keeps, and so the one marked to be
// kept: the first (the newest, in the group's order) of the user's own copies that the tray does
// not cover. Null when there is none; the group is then left as it is.
FileNode* duplicateKeeper(const DuplicateGroup& group,
                          const std::function<bool(const FileNode& file)>& isCovered,
                          const std::function<bool(const FileNode& file)>& isOwnCopy);

// The copies of a group that "select the extra copies" adds: of the user's own copies the tray
// does not cover, all but the one `duplicateKeeper` keeps. Empty when the group holds at most
// one such copy.
std::vector<FileNode*> extraCopies(const DuplicateGroup& group,
                                   const std::function<bool(const FileNode& file)>& isCovered,
                                   const std::function<bool(const FileNode& file)>& isOwnCopy);

// What the classifier says of a node of the current tree.
using NodeClassifier = std::function<Insight(const FileNode& node)>;

// The cleanup tray: the scanned items the user chose to move to the Trash, in the order they
// were added. Nodes are compared by identity. The tray keeps these rules after every operation:
// no entry outside the tree (the root, a detached node or anything inside one), no entry twice, no
// entry inside another, and no entry the classifier protected when it came in.
//
// Coverage ("the node or one of its ancestors is an entry") is a walk up the node's parents
// against a hash set of the entries, so a check costs the node's depth, not the tray's length.
// A second count per folder, of the entries below it, lets an added file or an added folder with
// nothing of the tray inside skip looking at the other entries.
//
// Entries must stay attached while they are in the tray: whoever detaches nodes calls `prune`
// (or `removeEntries`) right after, before any other call. Main thread only.
class CleanupTray {
  public:
    explicit CleanupTray(NodeClassifier classify) : classify_(std::move(classify)) {}

    const std::vector<FileNode*>& entries() const { return entries_; }
    bool isEmpty() const { return entries_.empty(); }

    bool contains(const FileNode& node) const { return entrySet_.contains(&node); }
    // The node is an entry or lies inside one.
    bool covers(const FileNode& node) const { return coveringEntry(node) != nullptr; }
    // The entry that is the node or holds it; null when the node is not covered.
    FileNode* coveringEntry(const FileNode& node) const { return coveringEntry(entrySet_, node); }
    // The same walk over any set of entries (a screen's copy of the tray).
    static FileNode* coveringEntry(const std::unordered_set<const FileNode*>& entries,
                                   const FileNode& node);

    // What `add` did: a refusal carries the protected item's insight.
    struct Addition {
        std::optional<Insight> refusal;
        bool refused() const { return refusal.has_value(); }
    };

    // Adds the node unless it is the root, lies outside the tree (detached) or is already covered
    // (both change nothing and are no refusal). A node the classifier protects is refused: the
    // refusal holds its insight and the tray is unchanged. Otherwise entries inside the node
    // leave and the node is appended.
    Addition add(FileNode& node);

    // Takes the node out: an entry simply leaves; a node inside an entry takes that entry out
    // and gives back everything else it held, the node's siblings level by level from the
    // node's own level up (each through `add`, so protected siblings stay out). A node that is
    // not covered changes nothing.
    void remove(FileNode& node);

    // For every group, of the user's own copies that are not covered (see `isUsersOwnCopy`) keeps
    // the first (the newest, in the group's order) and adds the others. Copies of other kinds
    // are never added, so a group with at most one such copy is left alone.
    void addAllDuplicates(const std::vector<DuplicateGroup>& groups);

    // Replaces the entries with `nodes` in order, skipping what would break the tray's rules
    // (outside the tree, twice, inside an earlier one, holding an earlier one, or protected).
    void assign(const std::vector<FileNode*>& nodes);
    void clear();

    // Drops the entries that are removed nodes or lie inside one. Call it after detaching.
    void prune(const RemovedNodes& removed);
    // Drops the entries for which `drop` answers true, keeping the order of the others.
    void removeEntries(const std::function<bool(const FileNode& entry)>& drop);

  private:
    void append(FileNode& node);
    void forget(const FileNode& entry);
    void rebuildIndex();

    NodeClassifier classify_;
    std::vector<FileNode*> entries_;
    std::unordered_set<const FileNode*> entrySet_;
    // For each folder above an entry: how many entries lie below it.
    std::unordered_map<const FileNode*, std::uint32_t> entriesBelow_;
};

}  // namespace velmora
