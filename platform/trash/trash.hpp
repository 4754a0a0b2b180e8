#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/file_path.hpp"
#include "platform/trash/exact_file_identity.hpp"
#include "platform/trash/item_anchor.hpp"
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
    std::int64_t sizeBytes = 0;  // allocated bytes, as `allocatedSizeAt` counts them
    // Read after the move on the very file that was renamed; empty when unreadable.
    std::optional<ExactFileIdentity> identity;
};

// Why an item was not moved.
enum class TrashFailure {
    none,
    changed,  // the item, or a folder on its way from the anchor, is not the one expected: it
              // was replaced (by a link, a folder by a file, another item of the same name)
    missing,  // the item or a folder on its way is gone
    folderReadOnly,  // the item's folder may not be changed by this account (its permissions,
                     // a read-only file system), so nothing can be taken out of it
    failed,          // the move itself failed; `error` says why
};

// What an item must still be when it is moved; an empty field is not checked.
struct ItemExpectation {
    std::optional<bool> isDirectory;
    std::optional<FileIdentity> identity;  // device and inode
};

struct TrashResult {
    std::optional<TrashedFile> trashed;  // empty when the item was not moved
    int error = 0;                       // then: the errno of the step that failed
    TrashFailure failure = TrashFailure::none;
};

enum class EraseResult {
    erased,   // gone for good, its .trashinfo with it
    skipped,  // not provably the item that was trashed: left alone
    failed,   // removal started but something stayed
};

namespace detail {

// The calls of a move that tests replace to change the disk at a chosen moment.
struct TrashCalls {
    // Opens the item's folder below the anchor (`openFolderBeneath`).
    std::function<FileDescriptor(int anchorFd, std::string_view folder)> openFolder =
        openFolderBeneath;
    // Runs after the last check of the item, right before the rename.
    std::function<void(int parentFd, const std::string& name)> beforeRename;
};

}  // namespace detail

// The freedesktop.org Trash of one account. Items on the home trash's device go to the home
// trash; others go to their volume's `.Trash/<uid>` (when `.Trash` is a real folder with the
// sticky bit) or `.Trash-<uid>`. The `.trashinfo` is created exclusively first, then the item is
// renamed into `files/`; an item on another device than its trash is a failure, never a copy.
// Trash folders are created as needed (mode 0700) and must belong to the owner; a process running
// for another account (the elevated helper) makes no folder of that account's home trash above
// its files/ and info/ folders, and hands what it creates to that account.
// A value; every call reads the disk anew, from any thread.
//
// An item is moved by name relative to its opened folder, and only while that name still holds
// the file that was checked: it is opened (without following it) and checked first, checked
// again right before the rename, and what arrives in files/ must be that file; another file
// that took its name in the instant before the rename is put back and the move fails. The
// identity reported is read on the moved file itself.
class Trash {
  public:
    explicit Trash(TrashOwner owner, detail::TrashCalls calls = {})
        : owner_(std::move(owner)), calls_(std::move(calls)) {}

    const TrashOwner& owner() const { return owner_; }
    const detail::TrashCalls& calls() const { return calls_; }

    // Makes the home trash (with its files/ and info/ folders) where it is missing, as the owner
    // would on its first use. False when it cannot be made or is not the owner's.
    bool makeHomeTrash() const;

    // Moves the item at an absolute path (standardized first) to the Trash. Its folder is
    // opened from "/" without following any link (a path with a link before its last component
    // fails as `changed`); the last component is moved as it is, a link included.
    TrashResult put(const std::string& path) const;

    // Moves the item `relative` ("a/b/item") below `anchor` to the Trash: its folder opened below
    // the anchor without following a link, the item checked against `expected`. A folder on the
    // way that became a link or is gone fails the item (`changed`, `missing`); nothing else is
    // ever moved in its place. Its recorded origin is `anchor.pathOf(relative)`.
    TrashResult putBeneath(const ItemAnchor& anchor, std::string_view relative,
                           const ItemExpectation& expected = {}) const;

    // Moves the entry `name` of the open folder `parentFd` to the Trash, recording
    // `originalPath` (absolute, normalised) as where it came from.
    TrashResult putAt(int parentFd, const std::string& name, const std::string& originalPath,
                      const ItemExpectation& expected = {}) const;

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
    detail::TrashCalls calls_;
};

}  // namespace velmora
