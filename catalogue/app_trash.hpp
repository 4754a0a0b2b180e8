#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/catalogue_environment.hpp"
#include "catalogue/installed_app.hpp"
#include "platform/file_identity.hpp"
#include "platform/trash/exact_file_identity.hpp"
#include "platform/trash/trash.hpp"

// Moving an application and its leftovers to the Trash, and later deleting for good exactly what
// one uninstall put there. No state: the outcome lives with the caller. Every operation is
// synchronous, throws nothing and may run on any thread; the Trash is `environment.trash`'s.
namespace velmora::AppCatalog {

// One item the program moved to the Trash, with what proves later that it is still that item.
// A value without equality.
struct TrashedItem {
    std::string url;                 // where it is now, inside a trash's files/ folder
    std::int64_t size = 0;           // the bytes the caller gave when moving it (0 for a link)
    std::uint64_t fileNumber = 0;    // inode after the move
    std::uint64_t volumeNumber = 0;  // device after the move
    // The change time after the move: an inode number alone is soon reused by a new file.
    std::int64_t changeSeconds = 0;
    std::int64_t changeNanoseconds = 0;

    ExactFileIdentity identity() const;
};

// Why an item stayed where it was.
enum class MoveFailure {
    deniedRead,  // this account may not read the item or the folder that holds it
    denied,      // it may read them, but the folder (or the item) is not its to change
    gone,        // nothing is at the path any more
    otherDisk,   // its disk has no trash this account may use (never copied across disks)
    readOnly,    // its disk is mounted read-only
    linkInPath,  // its folder path runs through a link, so it is not touched
    other,
};

// The reason for a move of `url` that failed with `error` (an errno), read from the disk as it
// is now: a refusal counts as a denied read when the item's folder, or the item when it is a
// folder, cannot be listed by this account.
MoveFailure moveFailure(const std::string& url, int error);

// The result of moving items to the Trash. A value without equality; an uninstall adds the
// outcomes of its steps together (`add`).
struct Outcome {
    std::int64_t freed = 0;          // bytes the program itself moved to the Trash
    std::vector<std::string> moved;  // paths the moved items had before, in the order moved
    // Where each of `moved` is now, in the same order: in a trash's files/ folder, with its record
    // in info/; an empty path where it is not known (moved by the helper or by hand).
    std::vector<TrashedFile> landed;
    std::vector<std::string> needsFinder;  // what only the elevated helper may move
    std::vector<std::string> failed;  // names: the application's, or a leftover's last component
    std::vector<MoveFailure> failureReasons;  // why each of `failed` stayed, in the same order
    std::vector<TrashedItem> inTrash;         // the moved items a later erase may delete
    std::int64_t erased = 0;                  // bytes deleted for good (set by the uninstall)
    // The application left without reaching a Trash: the user deleted it outright. Its bytes
    // came back at once and are not in `freed`.
    bool appDeleted = false;
    // The application was gone before the uninstall reached it: nothing of it was moved or came
    // back, only what it left behind.
    bool appAlreadyGone = false;

    // Sums the byte counts (saturating), appends the lists and keeps a deleted or gone
    // application.
    void add(const Outcome& other);
};

// What `eraseForGood` did: bytes deleted, and the last components of the items that could not be.
struct EraseSummary {
    std::int64_t erased = 0;
    std::vector<std::string> failed;
};

// The disk under an uninstall's moves, one item at a time. `moveToTrash` decides what goes where
// (the administrator's items to the helper, an application that stays stopping the rest, what
// counts as freed); this only moves. The real one, made from a `CatalogueEnvironment`, reads and
// renames on the disk; a test gives its own and keeps the decisions the program's.
class TrashMover {
  public:
    virtual ~TrashMover() = default;
    // The application or its link, taken from its folder (links in that folder's path followed)
    // only while its path still holds `identity`; without an identity its folder path must be
    // free of links.
    virtual TrashResult putApplicationItem(const std::string& url,
                                           const std::optional<FileIdentity>& identity) = 0;
    // Whether the leftover's folder path is free of links, bar the system's above the home (see
    // `passesFolderSafetyTest`). One that is not is neither moved nor handed to the helper.
    virtual bool isSafeLeftover(const std::string& url) = 0;
    // A leftover that passed, at its standardized absolute path (never "/"): its folder opened
    // from "/", or from the home as the account resolves it, without following a link below.
    virtual TrashResult putLeftover(const std::string& standard) = 0;
    // Any item at an absolute path, its folder opened from "/" without following a link.
    virtual TrashResult put(const std::string& url) = 0;
};

// The application (when `includeApp`) and the chosen leftovers to the Trash. An application that
// needs an administrator is only listed in `needsFinder` (with the link it was found through)
// and nothing else is done; one that cannot be moved stops the call before any leftover. The
// application and its link move only while their paths still hold the items the listing found
// (`InstalledApp::identity`, `linkIdentity`). A leftover whose folder path runs through a link is
// never moved and counts as failed, also when a folder on its way becomes a link during the
// move; one that needs an administrator goes to `needsFinder`. The identities in `inTrash` are
// read on the moved items themselves.
Outcome moveToTrash(const CatalogueEnvironment& environment, const InstalledApp& app,
                    bool includeApp, const std::vector<Leftover>& leftovers);
// The same decisions over another disk.
Outcome moveToTrash(TrashMover& trash, const InstalledApp& app, bool includeApp,
                    const std::vector<Leftover>& leftovers);

// One item to the Trash: on success its former path goes to `moved`, its new place to `landed`
// and, when its identity is known, a `TrashedItem` with `size` to `inTrash`; `freed` is the
// caller's to add.
// False, with the outcome unchanged, when it could not be moved; `why` then says why. Its folder
// is opened from "/" without following a link, so a path with a link before its last component
// is not moved.
bool trashItem(const CatalogueEnvironment& environment, const std::string& url, std::int64_t size,
               Outcome& outcome, MoveFailure* why = nullptr);
bool trashItem(TrashMover& trash, const std::string& url, std::int64_t size, Outcome& outcome,
               MoveFailure* why = nullptr);

// Deletes for good each item that is still, provably, the one moved: directly in the files/
// folder of one of the user's trash directories, its folder path free of links, and the same
// file (device, inode and change time). Anything else is skipped silently. Its .trashinfo goes
// with it.
EraseSummary eraseForGood(const CatalogueEnvironment& environment,
                          const std::vector<TrashedItem>& items);

// The item's identity (a link itself, not its target); absent when unreadable.
std::optional<ExactFileIdentity> fileIdentity(const std::string& url);

// Whether the item's folder, with every link resolved, is the same path as that folder
// standardized: false when the folder path runs through a link or cannot be resolved. Links
// above `home` (when given) are the system's and allowed; none below it is.
bool passesFolderSafetyTest(const std::string& url, const std::string& home = {});

}  // namespace velmora::AppCatalog
