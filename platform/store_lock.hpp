#pragma once

#include <sys/types.h>

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <utility>

#include "platform/file_descriptor.hpp"

namespace velmora {

// Several processes of one account may keep the same store (two sessions each run the program,
// one per bus): each write reads the store, changes it and replaces it, and two doing so at once
// lose one of the changes. A writer holds the store's lock from the reading it changes to the
// replacing, so the store it reads is the one it replaces. The lock is an `flock` on a file of
// its own beside the store's name, `<name>.lock` (in the program's own folder also when the
// store is a link to a file elsewhere), which is never removed: the store itself is replaced at
// each write and cannot carry a lock. Readers take no lock: a replacement is atomic.
class StoreLock {
  public:
    // Waits until no other process holds the lock of the store at `path`, and holds it until
    // the object goes. Nothing when the lock file cannot be made or opened (no usable store
    // target, a folder not the user's own, a lock name taken by anything but a regular file of
    // the user's): the store cannot be written either.
    static std::optional<StoreLock> take(const std::string& path);

  private:
    explicit StoreLock(FileDescriptor fd) : fd_(std::move(fd)) {}
    FileDescriptor fd_;
};

// Which file a store is at a moment: a store replaced by any write (ours or another process's)
// has a new one. All zero while there is no file.
struct StoreStamp {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t changedSeconds = 0;
    std::int64_t changedNanoseconds = 0;

    bool operator==(const StoreStamp&) const = default;
};

// The stamp of the file the store at `path` is kept in (`storeTarget`); nothing when it cannot
// be looked at (no usable target, or a failure other than a missing file).
std::optional<StoreStamp> storeStamp(const std::string& path);

}  // namespace velmora
