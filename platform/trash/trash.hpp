#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "platform/trash/exact_file_identity.hpp"
#include "platform/user_account.hpp"

namespace velmora {

// Whose Trash: where the home trash lives and which account its folders must belong to.
struct TrashOwner {
    std::string homeTrash;  // absolute: $XDG_DATA_HOME/Trash, else <home>/.local/share/Trash
    uid_t uid = 0;
    gid_t gid = 0;

    // `dataHome` is the account's $XDG_DATA_HOME; null, empty or relative means the default.
    static TrashOwner forAccount(const UserAccount& account, gid_t gid, const char* dataHome);
    // This process's user and environment.
    static TrashOwner current();
};

// One item the Trash took.
struct TrashedFile {
    std::string path;      // where it is now, <trash>/files/<name>; the trash's path has no link
    std::string infoPath;  // <trash>/info/<name>.trashinfo
    std::int64_t sizeBytes = 0;                 // allocated bytes, as `allocatedSizeAt` counts them
    std::optional<ExactFileIdentity> identity;  // read after the move; empty when unreadable
};

struct TrashResult {
    std::optional<TrashedFile> trashed;  // empty when the item was not moved
    int error = 0;                       // then: the errno of the step that failed
};

enum class EraseResult {
    erased,   // gone for good, its .trashinfo with it
    skipped,  // not provably the item that was trashed: left alone
    failed,   // removal started but something stayed
};

// The freedesktop.org Trash of one account. Items on the home trash's device go to the home
// trash; others go to their volume's `.Trash/<uid>` (when `.Trash` is a real folder with the
// sticky bit) or `.Trash-<uid>`. The `.trashinfo` is created exclusively first, then the item is
// renamed into `files/`; an item on another device than its trash is a failure, never a copy.
// Trash folders are created as needed (mode 0700) and must belong to the owner; a process running
// for another account (the elevated helper) makes no folder of that account's home trash above
// its files/ and info/ folders, and hands what it creates to that account.
// A value; every call reads the disk anew, from any thread.
class Trash {
  public:
    explicit Trash(TrashOwner owner) : owner_(std::move(owner)) {}

    const TrashOwner& owner() const { return owner_; }

    // Makes the home trash (with its files/ and info/ folders) where it is missing, as the owner
    // would on its first use. False when it cannot be made or is not the owner's.
    bool makeHomeTrash() const;

    // Moves the item at an absolute path (standardized first; links before the last component
    // are followed, the last is moved as it is) to the Trash.
    TrashResult put(const std::string& path) const;

    // Moves the entry `name` of the open folder `parentFd` to the Trash, recording
    // `originalPath` (absolute, normalised) as where it came from.
    TrashResult putAt(int parentFd, const std::string& name, const std::string& originalPath) const;

    // Whether the path names an item directly inside the `files/` folder of one of this owner's
    // trash directories: the home trash, or a volume's `.Trash/<uid>` or `.Trash-<uid>` at the
    // top of its mount. The path must be normalised; a link in it answers false.
    bool holds(const std::string& path) const;

    // Deletes an item for good when it is still provably the trashed one: held by this Trash (see
    // `holds`), reached without a link, and still the file `expected` names. Its `.trashinfo`
    // goes with it.
    EraseResult erase(const std::string& path, const ExactFileIdentity& expected) const;

  private:
    TrashOwner owner_;
};

}  // namespace velmora
