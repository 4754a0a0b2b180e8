#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "engine/analyses/duplicate_group.hpp"
#include "engine/tree/file_node.hpp"
#include "platform/cancellation_flag.hpp"

namespace velmora {

class AppNameCache;
class PathMapping;

// Whether the duplicate finder must leave a file out (the classifier protects it).
using ProtectionTest = std::function<bool(const FileNode& file)>;

// Receives the search's progress, a fraction from 0 to 1, on the search's own thread.
using DuplicateProgress = std::function<void(double fraction)>;

// Finds files of identical content in a finished tree: files of at least 1 MiB (allocated, from
// the tree) outside packages that share their content length (read from the disk) with another and
// are not protected; the first 64 KiB (with the length) are hashed first, whole files only when
// those agree. Groups come largest waste first
// (a stable sort), each group's files newest first.
//
// Each file is opened again from the scanned root down without following a link below it, and a
// file met under two names (the same device and inode) is one copy, so a group never offers the
// only copy as an extra one. Files are read by one thread per core (on a spinning disk only one of
// them reads from the disk at a time), each through its own 1 MiB buffer; the groups and their
// order are the same as one reader would find. Never changes the tree or the disk, and throws
// nothing: a file that cannot be read or changes while read is left out. When `flag` is found set
// during the walk, before any file is hashed, or between two buckets, the result is empty and
// `progress` is called no more. `progress` is called on the calling thread, per bucket in a fixed
// order, at most about a hundred times, then once with 1.0.
//
// The tree must not change while this runs.
std::vector<DuplicateGroup> findDuplicates(const FileNode& root, const CancellationFlag& flag,
                                           const DuplicateProgress& progress,
                                           const ProtectionTest& isProtected);

// The program's search: a file is protected when the classifier says so of its path as `mapping`
// lays it out (the Trash, the insides of packages, system places), with application names from
// `names`.
std::vector<DuplicateGroup> findDuplicates(const FileNode& root, const CancellationFlag& flag,
                                           const DuplicateProgress& progress,
                                           const PathMapping& mapping, AppNameCache& names);

namespace detail {

// How a search reads its files: `readers` threads, and whether they share the disk as one.
struct DuplicateReading {
    std::size_t readers = 1;
    bool oneDiskReader = false;
};

// One reader per core; one at a time from the disk when the scanned folder's disk spins.
DuplicateReading readingFor(const FileNode& root);

std::vector<DuplicateGroup> findDuplicates(const FileNode& root, const CancellationFlag& flag,
                                           const DuplicateProgress& progress,
                                           const ProtectionTest& isProtected,
                                           DuplicateReading reading);

}  // namespace detail

}  // namespace velmora
