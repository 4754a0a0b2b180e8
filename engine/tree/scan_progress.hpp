#pragma once

#include <array>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_set>

#include "platform/cancellation_flag.hpp"
#include "platform/file_identity.hpp"

namespace velmora {

// The shared record of one scan: counters the model copies for the screens, the cancellation
// flag, and the hard-linked files already counted. One object per scan, shared by every task of
// that scan and by the model; all members are safe to call from any thread.
//
// Separate locks guard the counters and the parts of the hard-link set; no call holds two, and
// none holds one across a file-system call. Cancellation is a lock-free flag.
class ScanProgress {
  public:
    struct State {
        std::int64_t files = 0;    // entries listed that are not folders, repeated links included
        std::int64_t folders = 0;  // folders and packages listed, the scanned folder included
        std::int64_t bytes = 0;    // sizes given to the listed files
        // Folders the system refused to open or list; for the scanned folder, any failure.
        std::int64_t denied = 0;
        // Of those, the folders that this account owns and refused by their own permissions:
        // the owner may change them, no administrator is needed.
        std::int64_t deniedOwn = 0;
        // Entries a listing named whose facts could not be read after it, usually because they
        // were removed in between; they are left out of the tree.
        std::int64_t vanished = 0;
        std::string current;  // path of the folder listed most recently
        bool cancelled = false;

        bool operator==(const State&) const = default;
    };

    // A file on disk, as the hard-link set knows it: its device and inode.
    using LinkID = FileIdentity;

    // A whole copy of the state, taken under its lock (`cancelled` read beside it).
    State state() const;

    // Stops the scan: every folder listing that has not begun yet returns at once. Never undone.
    void cancel();
    bool isCancelled() const;

    // Records one listed folder in a single step, with the entries of it that vanished before
    // they could be examined. Paths longer than `maxCurrentBytes` are kept as their last
    // components behind "…", which is all a progress line can show anyway.
    void addListedFolder(std::int64_t files, std::int64_t bytes, std::string_view path,
                         std::int64_t vanished = 0);
    void addDeniedFolder(bool ownFolder = false);

    // True when `link` is seen for the first time in this scan, false when it was counted.
    bool insertHardLink(LinkID link);

    static constexpr std::size_t maxCurrentBytes = 4096;

  private:
    // The hard-link set in parts by hash, each with its lock, so walkers rarely meet on one.
    struct LinkShard {
        std::mutex lock;
        std::unordered_set<LinkID, FileIdentityHash> links;
    };
    static constexpr std::size_t linkShardCount = 16;

    mutable std::mutex lock_;
    State state_;  // all but `cancelled`, which `cancellation_` holds
    CancellationFlag cancellation_;
    std::array<LinkShard, linkShardCount> hardLinks_;
};

}  // namespace velmora
