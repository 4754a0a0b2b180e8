/*
 * Deletes one entry of an open folder after comparing its identity with the expected one. A link
 * or file goes with one unlinkat; for a folder, a FolderWalk supplies the steps, and files are
 * unlinked as they come up while a folder is removed at its own later step. A failed deletion
 * marks the walk incomplete and the loop goes on, so the final result is failed although the rest
 * is gone.
 */
#include "platform/trash/tree_removal.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/folder_walk.hpp"

namespace velmora {

RemovalResult removeForGood(int folderFd, const std::string& name,
                            const ExactFileIdentity& expected) {
    struct stat top {};
    if (::fstatat(folderFd, name.c_str(), &top, AT_SYMLINK_NOFOLLOW) != 0 ||
        ExactFileIdentity::of(top) != expected) {
        return RemovalResult::notSameFile;
    }
    if (!S_ISDIR(top.st_mode)) {
        // ENOENT counts as removed, since an entry that vanished after the check is already in the
        // wanted state.
        return ::unlinkat(folderFd, name.c_str(), 0) == 0 || errno == ENOENT
                   ? RemovalResult::removed
                   : RemovalResult::failed;
    }
    FolderWalk walk(folderFd, name, top);
    if (!walk.isOpen()) {
        return RemovalResult::notSameFile;
    }
    for (FolderWalk::Step step = walk.next(); step.kind != FolderWalk::Step::Kind::end;
         step = walk.next()) {
        const std::string entry(step.name);
        if (step.kind == FolderWalk::Step::Kind::entry) {
            if (S_ISDIR(step.info.st_mode)) {
                // The walk never enters a mount point (a bind mount of the same disk included):
                // it stays, with the folder that holds it, and the removal reports a failure.
                walk.enter();
            } else if (::unlinkat(step.folderFd, entry.c_str(), 0) != 0 && errno != ENOENT) {
                walk.markIncomplete();
            }
            continue;
        }
        // When the step is not complete, the removal of that folder is not even tried.
        if (!step.complete ||
            (::unlinkat(step.folderFd, entry.c_str(), AT_REMOVEDIR) != 0 && errno != ENOENT)) {
            walk.markIncomplete();
        }
    }
    return walk.finishedComplete() ? RemovalResult::removed : RemovalResult::failed;
}

}  // namespace velmora
