#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "engine/tree/scan_progress.hpp"
#include "engine/tree/scan_tree.hpp"
#include "platform/directory_reader.hpp"
#include "platform/thread_disk_reads.hpp"

namespace velmora {

// Measures the folder at `path` into a new, finished tree: every folder listed once, sized,
// split by kind and sorted largest first. Blocks until the scan has ended. Several walker threads
// list folders at once: a walker hands a subfolder to another whenever one is waiting for work,
// at any depth, or has the waiting ones examine the entries of a large folder with it, and each
// folder is finalized once, after its whole subtree, by whichever walker finished last. The tree,
// its order and the counters do not depend on how the work was shared.
//
// Always returns a tree whose root is named after the folder's last path component and carries
// `path` made absolute (from the working folder) and standardized as its root path, so every
// node's `url()` is a real absolute path. A folder that cannot be listed stays in the tree empty;
// it counts in `progress`'s `denied` when the system refused it (EACCES, EPERM), or, for `path`
// itself, whatever the failure (a `path` that is not a folder included). A folder below `path`
// that was removed, renamed or replaced during the scan is not counted. An entry that vanishes
// between the listing and its `statx` is left out and counts in `vanished`. After
// `progress.cancel()` the folders not yet listed stay empty and the caller decides whether to use
// the tree.
//
// Links are neither followed nor counted (only `path` itself may be one), other volumes are left
// out, every name is listed (".vol" or ".file" are ordinary names here), and a file with several
// hard links counts its size once, at the first link listed. Open folders stay bounded however deep
// the tree goes: a fixed number per walker, and no more walkers than the free descriptors allow.
std::shared_ptr<ScanTree> scanTree(std::string_view path, ScanProgress& progress);

// Whether the folder at `path`, or a folder above it, is a package (a folder named with a package
// extension; "/" is never asked). The path is first made absolute with "." and ".." removed.
bool isInsidePackage(std::string_view path);

namespace detail {

// The calls the scanner makes on open folders. Tests replace one to make it fail at a chosen
// moment (an entry removed after the listing, a folder replaced while the walk climbs back).
struct ScanCalls {
    std::function<FileDescriptor(int parent, const char* name)> openSubfolder =
        velmora::openSubfolder;
    std::function<std::optional<EntryFacts>(int folder, const char* name, std::uint64_t device)>
        facts = DirectoryReader::facts;
    // The calling thread's reads from the disk so far, and the time: a walker that read from
    // the disk during a slow stretch of a listing adds a walker.
    std::function<std::uint64_t()> diskReads = velmora::threadDiskReads;
    std::function<std::chrono::steady_clock::time_point()> now = std::chrono::steady_clock::now;
};

// How many threads walk: `first` from the start, and more while they wait on the disk, up to
// `most`. 0 for the scanner's own choice (`defaultScanWalkers()` first, 64 at most).
struct ScanWalkers {
    std::size_t first = 0;
    std::size_t most = 0;
};

std::shared_ptr<ScanTree> scanTree(std::string_view path, ScanProgress& progress,
                                   const ScanCalls& calls, ScanWalkers walkers);
// Exactly `walkers` threads at most, all from the start; 0 for the scanner's own choice.
std::shared_ptr<ScanTree> scanTree(std::string_view path, ScanProgress& progress,
                                   const ScanCalls& calls, std::size_t walkers = 0);

std::size_t defaultScanWalkers();

}  // namespace detail

}  // namespace velmora
